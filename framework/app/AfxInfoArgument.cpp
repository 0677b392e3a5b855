#include "framework/app/AfxInfoArgument.h"

#include <ostream>

namespace
{

void WriteUsage(std::string_view strProgram, std::ostream& out)
{
    out << "Usage: " << strProgram << " [switch...] [--] [file]\n"
        << "       " << strProgram << " -p file\n"
        << "       " << strProgram << " -pt file printer driver port\n"
        << "\n"
        << "Shows one document of points; with a file, opens that point file.\n"
        << "A switch starts with - or /, a file name never with -; -- ends the switches.\n"
        << "\n"
        << "  -p file             open the file hidden, add it to the recent files, end\n"
        << "  -pt file p d port   the same; the printer, driver and port are not used\n"
        << "  -Register, -Regserver\n"
        << "                      end at once\n"
        << "  -Unregister, -Unregserver\n"
        << "                      remove the stored settings, say so, end\n"
        << "  -Embedding          with -Unregister: remove them without a message\n"
        << "  -Automation, -dde   start as without a switch\n"
        << "  --help              print this text and end\n"
        << "  --version           print the version and end\n"
        << "\n"
        << "Other switches are ignored. See dolmi(1).\n";
}

} // namespace

std::optional<int> AfxAnswerInfoArgument(int argc, const char* const* argv,
                                         std::string_view strProgram, std::string_view strVersion,
                                         std::ostream& out)
{
    if (argc != 2 || argv[1] == nullptr)
        return std::nullopt;
    const std::string_view strArg = argv[1];
    if (strArg == "--help")
        WriteUsage(strProgram, out);
    else if (strArg == "--version")
        out << strProgram << ' ' << strVersion << '\n';
    else
        return std::nullopt;
    out.flush();
    return out ? 0 : 1;
}

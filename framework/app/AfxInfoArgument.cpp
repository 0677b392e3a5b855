#include "framework/app/AfxInfoArgument.h"

#include <ostream>

namespace
{

void WriteUsage(std::string_view strProgram, std::ostream& out)
{
    out << "Usage: " << strProgram << " [switch...] [--] [file]\n"
        << "Shows one document of points; with a file, opens that point file.\n"
        << "A switch begins with -; after -- every argument is a file name.\n"
        << "\n"
        << "  -p file            open the file unseen, add it to the recent files, end\n"
        << "  -pt file printer driver port\n"
        << "                     the same; the printer, driver and port are not used\n"
        << "  -Register, -Regserver\n"
        << "                     end at once\n"
        << "  -Unregister, -Unregserver\n"
        << "                     remove the stored settings, say so, end\n"
        << "  -Embedding         start as without it; with -Unregister, say nothing\n"
        << "  -Automation, -dde  start as without them\n"
        << "  --help             print this text and end (alone only)\n"
        << "  --version          print the version and end (alone only)\n"
        << "Other switches are ignored. See " << strProgram << "(1).\n";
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

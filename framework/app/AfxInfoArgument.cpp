/*
 * Compares a lone argument with two fixed words, writes the matching answer to the caller's stream
 * and turns the stream's state into an exit status. Any other command line gives an empty result
 * and leaves the stream untouched.
 */
#include "framework/app/AfxInfoArgument.h"

#include <ostream>

namespace
{

void WriteUsage(const CProgramNames& names, std::ostream& out)
{
    out << "Usage: " << names.strName << " [switch...] [--] [file]\n";
    if (!names.strSummary.empty())
        out << names.strSummary << "\n";
    out << "A switch begins with -; after -- every argument is a file name.\n"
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
        << "Other switches are ignored. See " << names.strName << "(1).\n";
}

} // namespace

std::optional<int> AfxAnswerInfoArgument(int argc, const char* const* argv,
                                         const CProgramNames& names, std::string_view strVersion,
                                         std::ostream& out)
{
    // argc counts the program itself, so 2 means exactly one argument; "--help notes.txt" has argc
    // 3 and is left to the normal start.
    if (argc != 2 || argv[1] == nullptr)
        return std::nullopt;
    const std::string_view strArg = argv[1];
    if (strArg == "--help")
        WriteUsage(names, out);
    else if (strArg == "--version")
        out << names.strName << ' ' << strVersion << '\n';
    else
        return std::nullopt;
    // Flushed before the state is tested, so that a write error still waiting in the buffer gives
    // 1 rather than 0.
    out.flush();
    return out ? 0 : 1;
}

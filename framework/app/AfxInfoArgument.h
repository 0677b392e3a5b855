#pragma once

// The two arguments that ask about the program instead of running it:
// exactly "--help" prints a short usage and exactly "--version" the name and
// version, both to the stream given. They are answered before anything of the
// user interface exists, so they work without a display. Any other command
// line, including these words among other arguments, is the program's own.

#include "framework/core/CProgramNames.h"

#include <iosfwd>
#include <optional>
#include <string_view>

// The exit status when the command line was one of the two, after the answer
// has been written; nothing otherwise. The answers name the program by
// names.strName; the usage tells what it does by names.strSummary.
std::optional<int> AfxAnswerInfoArgument(int argc, const char* const* argv,
                                         const CProgramNames& names, std::string_view strVersion,
                                         std::ostream& out);

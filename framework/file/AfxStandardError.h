#pragma once

#include <string>

// Writes one line (a newline is added) to standard error, for what the
// program tells without a window. Never ended by a reader that went away
// (SIGPIPE) and never held up for more than a second by one that stopped
// reading: the line is then dropped.
void AfxSayOnStandardError(const std::string& strText);

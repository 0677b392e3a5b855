#pragma once

#include <optional>
#include <string>

class CDocument;

// Recovery files: where a document's unsaved changes go when the program must
// end without asking (a stop signal, a session end that allows no question,
// a lost display). They live in $XDG_STATE_HOME/<program name>
// (~/.local/state/<program name> when the variable is unset), a folder made
// with mode 0700 when missing; they take the extension of the program's
// documents (CProgramNames).

// The recovery folder; empty when there is no home folder.
std::string AfxGetRecoveryFolder();

// Writes the document, in its own file format and through the same mirror
// file as a save, into a new file of the recovery folder named by the local
// date and time: recovered-2027-01-04T05-59-12.points (the program's
// document extension), with "-2", "-3", ... before the suffix when that name
// is taken. No file is ever replaced. The document's title, path and modified
// flag stay. The file's full path; on a failure nothing, with rstrFailure
// saying why (no file is left then).
std::optional<std::string> AfxWriteRecoveryFile(CDocument& document, std::string& rstrFailure);

#pragma once

// The program's entry point behind main: makes the Qt application and the
// user interface, then runs the application object's start-up (AfxWinInit,
// InitApplication, InitInstance), its message loop (Run) and its exit step;
// the exit code is ExitInstance's. A failed InitInstance destroys the main
// window, if one was made, and goes straight to the exit step; the exit code
// is then 1 unless the command line ended the start-up on purpose.
int AfxWinMain(int argc, char** argv);

#pragma once

// VERIFY(f): an invariant of the program, checked in every build. When f is
// false the program writes one line naming the file, the line and the
// condition to standard error and aborts: going on would act on a state that
// only a fault of the program can produce. f is evaluated exactly once.
//
// A VERIFY is not for a case that can happen (no window yet, no document yet,
// a message arriving during teardown, a user who closed a dialog): such a
// case keeps its plain `if`, with its reason where it is not obvious.
#define VERIFY(f) ((f) ? (void)0 : AfxCheckFailed("VERIFY failed", __FILE__, __LINE__, #f))

// VERIFY_KINDOF(class_name, p): p is a class_name (or of a class derived from it).
#define VERIFY_KINDOF(class_name, p) VERIFY((p)->IsKindOf(RUNTIME_CLASS(class_name)))

// Writes "file:line: kind: condition" (kind: "VERIFY failed", "assertion
// failed") and aborts.
[[noreturn]] void AfxCheckFailed(const char* lpszKind, const char* lpszFileName, int nLine,
                                 const char* lpszCondition);

#pragma once

#include "framework/core/AfxVerify.h"

// ASSERT(f): a check for debug builds only, for a condition too costly to
// test in every run. A debug build (NDEBUG not defined) stops the program
// with the file, line and condition when f is false; a release build does not
// evaluate f at all, so f must not have effects the program relies on. An
// invariant that must hold in the build people run is a VERIFY
// (AfxVerify.h).
#ifdef NDEBUG
#define ASSERT(f) ((void)0)
#else
#define ASSERT(f) ((f) ? (void)0 : AfxAssertFailedLine(__FILE__, __LINE__, #f))
#endif

// ASSERT_KINDOF(class_name, p): p is a class_name (or of a class derived from it).
#define ASSERT_KINDOF(class_name, p) ASSERT((p)->IsKindOf(RUNTIME_CLASS(class_name)))

[[noreturn]] inline void AfxAssertFailedLine(const char* lpszFileName, int nLine,
                                             const char* lpszCondition)
{
    AfxCheckFailed("assertion failed", lpszFileName, nLine, lpszCondition);
}

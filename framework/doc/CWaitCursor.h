/*
 * Ties the begin and end of a wait to a scope, so that every way out of it, an exception included,
 * ends the wait.
 */
#pragma once

#include "framework/core/CUserInterface.h"

// Shows the wait cursor for the object's lifetime.
class CWaitCursor
{
public:
    CWaitCursor()
    {
        if (CUserInterface* pUserInterface = AfxGetUserInterface())
            pUserInterface->BeginWaitCursor();
    }
    ~CWaitCursor()
    {
        if (CUserInterface* pUserInterface = AfxGetUserInterface())
            pUserInterface->EndWaitCursor();
    }

    // A copy would end the wait a second time.
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

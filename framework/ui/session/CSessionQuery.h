#pragma once

class QSessionManager;

// The desktop's question whether the program may end with the session
// (XSMP's save-yourself, Qt's commitDataRequest), as the program answers it.
// The session manager itself is behind this interface, so that the answer
// can be tried without one.
class CSessionQuery
{
public:
    virtual ~CSessionQuery() = default;

    // Asks the session manager whether the program may show a question now;
    // it may keep the program waiting until the others are done.
    virtual bool AllowsInteraction() = 0;
    // Asks the session manager to stop ending the session.
    virtual void Cancel() = 0;

    // The answer: with unsaved changes, "Save changes to %1?" when the
    // session manager allows a question (Cancel there, or a save that fails,
    // cancels the end of the session; No lets it go on and drops the
    // changes); otherwise the changes are kept in a recovery file. Without
    // unsaved changes nothing is asked of anyone.
    static void Answer(CSessionQuery& query);
    // The same for Qt's session manager.
    static void Answer(QSessionManager& manager);
};

/*
 * Decides what becomes of unsaved changes before the session ends. The overload for Qt's manager
 * wraps it in a CQtSessionQuery for the length of the call and leaves the decision to the other
 * overload.
 */
#include "framework/ui/session/CSessionQuery.h"

#include "framework/app/CWinApp.h"
#include "framework/core/AfxMsg.h"
#include "framework/ui/window/CWnd.h"

#include <QSessionManager>

namespace
{
class CQtSessionQuery : public CSessionQuery
{
public:
    explicit CQtSessionQuery(QSessionManager& manager) : m_manager(manager) {}
    bool AllowsInteraction() override { return m_manager.allowsInteraction(); }
    void Cancel() override { m_manager.cancel(); }

private:
    QSessionManager& m_manager;
};
} // namespace

void CSessionQuery::Answer(CSessionQuery& query)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || !pApp->HasUnsettledChanges())
        return;
    CWnd* pMainWnd = AfxGetMainWnd();
    // The window is tested first, so the manager is not asked for a turn when no window could put
    // the question.
    if (pMainWnd == nullptr || !query.AllowsInteraction())
    {
        pApp->KeepUnsavedDocuments();
        return;
    }
    if (pMainWnd->SendMessage(WM_QUERYENDSESSION) == 0)
    {
        query.Cancel();
        return;
    }
    // Saved, or dropped by the user's No: nothing is left to keep.
    pApp->SettleUnsavedDocuments();
}

void CSessionQuery::Answer(QSessionManager& manager)
{
    CQtSessionQuery query(manager);
    Answer(query);
}

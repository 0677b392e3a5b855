/*
 * Answers commands and window messages from an object's message map. OnCmdMsg looks a command up
 * through the map of the object's own class, then either reports the entry or hands it to
 * DispatchCmdMsg, which calls the handler. The root map here is empty and has no base, so it ends
 * the chain.
 */
#include "framework/core/CCmdTarget.h"

#include "framework/core/CCmdUI.h"
#include "framework/core/CMsgMapIndex.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {{0, 0, 0, 0, AfxSig::End, {.vv = nullptr}}};
    static const AFX_MSGMAP messageMap = {nullptr, &_messageEntries[0]};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

bool CCmdTarget::OnCmdMsg(UINT nID, UINT nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const AFX_MSGMAP_ENTRY* pEntry = CMsgMapIndex::Of(GetMessageMap()).FindCommand(nCode, nID);
    if (pEntry == nullptr)
        return false;
    if (pHandlerInfo != nullptr)
    {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = pEntry;
        return true;
    }
    return DispatchCmdMsg(*pEntry, nID, nCode, pExtra);
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage) const
{
    // Commands are chosen by code and identifier as well, which OnCmdMsg supplies.
    if (nMessage == WM_COMMAND)
        return nullptr;
    return CMsgMapIndex::Of(GetMessageMap()).FindMessage(nMessage);
}

bool CCmdTarget::DispatchCmdMsg(const AFX_MSGMAP_ENTRY& entry, UINT nID, UINT nCode, void* pExtra)
{
    if (nCode == CN_UPDATE_COMMAND_UI)
    {
        auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
        // Cleared first, so the request counts as handled unless this handler sets the flag to let
        // routing go on.
        pCmdUI->m_bContinueRouting = false;
        entry.pfn.vCmdUI(*this, pCmdUI);
        return !pCmdUI->m_bContinueRouting;
    }
    switch (entry.nSig)
    {
    case AfxSig::vv:
        entry.pfn.vv(*this);
        return true;
    case AfxSig::vw:
        entry.pfn.vw(*this, nID);
        return true;
    case AfxSig::bw:
        return entry.pfn.bw(*this, nID);
    default:
        return false;
    }
}

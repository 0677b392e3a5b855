#pragma once

#include "framework/core/AfxMsgMap.h"
#include "framework/core/CObject.h"

// An object that takes commands through its message map. The map of a class
// is searched before the maps of its bases; the first entry for a command
// takes it.
class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;

    // Routes a command (nCode CN_COMMAND) or its update request
    // (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI) to this target's handler.
    // With pHandlerInfo given, only reports whether a handler exists.
    // Returns whether the command was handled.
    virtual bool OnCmdMsg(UINT nID, UINT nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The first entry for a window message in this target's maps, or null.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage) const;

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

private:
    bool DispatchCmdMsg(const AFX_MSGMAP_ENTRY& entry, UINT nID, UINT nCode, void* pExtra);
};

/*
 * Turns member functions into static tables that can be searched by message number, or by command
 * code and identifier. BEGIN_MESSAGE_MAP opens a function holding a class's table, the ON_ macros
 * add the entries, and END_MESSAGE_MAP closes the table and links it to the base class's map. An
 * entry pairs a captureless lambda, which casts a CCmdTarget to the class that owns the map, with
 * an AfxSig. That signature tells which union member was set, so the two must agree in every
 * entry.
 */
#pragma once

#include "framework/core/AfxMsg.h"
#include "framework/core/AfxTypes.h"
#include "framework/core/CPoint.h"

// Declarations suffice because the tables hold these types only by pointer or reference.
// CCmdTarget.h includes this header, so including it back would be circular; a source file that
// expands the entry macros needs the complete class for the static_cast.
class CCmdTarget;
class CCmdUI;
class CWnd;
struct CREATESTRUCT;

// The shape of a handler, so that the dispatcher knows how to call it.
enum class AfxSig : unsigned char
{
    End,
    vv,      // void ()
    // A false result means the handler declined, and OnCmdMsg passes that on as not handled; vv
    // and vw count as handled once called.
    bw,      // bool (UINT nID): an extended command handler
    vw,      // void (UINT nID): a command range handler
    vCmdUI,  // void (CCmdUI*)
    iCreate, // int (CREATESTRUCT*)
    vwp,     // void (UINT nFlags, CPoint point)
    vwii,    // void (UINT nType, int cx, int cy)
    iWww,    // int (CWnd* pTopWnd, UINT nHitTest, UINT message)
    bv,      // bool ()
    vb,      // void (bool)
    lwl,     // LRESULT (WPARAM, LPARAM)
};

// A handler is a plain function that casts the target to the class whose map
// holds the entry; the entry macros make these from member functions.
union AfxHandler
{
    // Each member is named after its AfxSig value, which lets AFX_ON_MESSAGE_SIG use one token for
    // both. The target is an explicit first parameter because a plain function pointer carries no
    // object.
    void (*vv)(CCmdTarget&);
    bool (*bw)(CCmdTarget&, UINT);
    void (*vw)(CCmdTarget&, UINT);
    void (*vCmdUI)(CCmdTarget&, CCmdUI*);
    int (*iCreate)(CCmdTarget&, CREATESTRUCT*);
    void (*vwp)(CCmdTarget&, UINT, CPoint);
    void (*vwii)(CCmdTarget&, UINT, int, int);
    int (*iWww)(CCmdTarget&, CWnd*, UINT, UINT);
    bool (*bv)(CCmdTarget&);
    void (*vb)(CCmdTarget&, bool);
    LRESULT (*lwl)(CCmdTarget&, WPARAM, LPARAM);
};

// One row of a class's table. The entry macros fill rows by position, so reordering the fields
// means changing every macro and the end row as well.
struct AFX_MSGMAP_ENTRY
{
    UINT nMessage; // WM_COMMAND for commands and their update handlers
    UINT nCode;    // CN_COMMAND or CN_UPDATE_COMMAND_UI for WM_COMMAND
    // First and last identifier of the commands served, both included. A single command stores its
    // number in both, and window messages leave both zero.
    UINT nID;
    UINT nLastID;
    AfxSig nSig;
    AfxHandler pfn;
};

class CMsgMapIndex;

struct AFX_MSGMAP
{
    // A function and not a map pointer, because the base's map is a local static that only this
    // call can reach. Null ends the chain, as in CCmdTarget's own map.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
    // The map's index, made at its first look-up (CMsgMapIndex::Of).
    mutable const CMsgMapIndex* pIndex = nullptr;
};

// What a handler lookup found, when the caller asks without dispatching.
struct AFX_CMDHANDLERINFO
{
    // Both fields stay null when no handler is found, as OnCmdMsg writes them only after a
    // successful look-up.
    CCmdTarget* pTarget = nullptr;
    const AFX_MSGMAP_ENTRY* pEntry = nullptr;
};

// Belongs in the body of a class derived from CCmdTarget, since GetMessageMap is an override. It
// leaves the access at protected, which applies to members declared after it until another
// specifier.
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

// Leaves a function body and an array initialiser open, so only entry macros may follow until
// END_MESSAGE_MAP. GetMessageMap is virtual and yields the map of the object's own class, while
// GetThisMessageMap is static: following the base through the virtual one would return the most
// derived map again, and the walk would never end.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                              \
    {                                                                                              \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                \
    {                                                                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// clang-format off
#define END_MESSAGE_MAP()                                                                          \
        {0, 0, 0, 0, AfxSig::End, {.vv = nullptr}}};                                               \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap,                    \
                                              &_messageEntries[0]};                                \
        return &messageMap;                                                                        \
    }
// clang-format on

// Command entries take a member pointer, as in &CWinApp::OnFileNew; the call
// goes through it, so a virtual handler dispatches to its override.
#define ON_COMMAND(id, memberFxn)                                                                  \
    {WM_COMMAND,                                                                                   \
     CN_COMMAND,                                                                                   \
     static_cast<UINT>(id),                                                                        \
     static_cast<UINT>(id),                                                                        \
     AfxSig::vv,                                                                                   \
     {.vv = [](CCmdTarget& t) { (static_cast<ThisClass&>(t).*(memberFxn))(); }}},

// The handler receives the identifier, so one member can serve several entries and tell them
// apart.
#define ON_COMMAND_EX(id, memberFxn)                                                               \
    {WM_COMMAND,                                                                                   \
     CN_COMMAND,                                                                                   \
     static_cast<UINT>(id),                                                                        \
     static_cast<UINT>(id),                                                                        \
     AfxSig::bw,                                                                                   \
     {.bw = [](CCmdTarget& t, UINT n) -> bool                                                      \
      { return (static_cast<ThisClass&>(t).*(memberFxn))(n); }}},

// Example: with ID_FILE_MRU_FILE1 and ID_FILE_MRU_FILE16 the entry spans 0xE110 to 0xE11F, sixteen
// commands. Command 0xE112 reaches the handler as n = 0xE112, and n - 0xE110 gives the index 2.
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                                 \
    {WM_COMMAND,                                                                                   \
     CN_COMMAND,                                                                                   \
     static_cast<UINT>(id),                                                                        \
     static_cast<UINT>(idLast),                                                                    \
     AfxSig::bw,                                                                                   \
     {.bw = [](CCmdTarget& t, UINT n) -> bool                                                      \
      { return (static_cast<ThisClass&>(t).*(memberFxn))(n); }}},

// Unlike ON_COMMAND_EX_RANGE the handler returns nothing, so it takes every command it is called
// for and cannot pass one on.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                    \
    {WM_COMMAND,                                                                                   \
     CN_COMMAND,                                                                                   \
     static_cast<UINT>(id),                                                                        \
     static_cast<UINT>(idLast),                                                                    \
     AfxSig::vw,                                                                                   \
     {.vw = [](CCmdTarget& t, UINT n) { (static_cast<ThisClass&>(t).*(memberFxn))(n); }}},

// Shares its identifier with the command's own entry; nCode keeps the two apart. DispatchCmdMsg
// calls vCmdUI for this code without looking at nSig, so no other signature may be paired with it.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                        \
    {WM_COMMAND,                                                                                   \
     CN_UPDATE_COMMAND_UI,                                                                         \
     static_cast<UINT>(id),                                                                        \
     static_cast<UINT>(id),                                                                        \
     AfxSig::vCmdUI,                                                                               \
     {.vCmdUI = [](CCmdTarget& t, CCmdUI* p) { (static_cast<ThisClass&>(t).*(memberFxn))(p); }}},

// The handler is given only the CCmdUI and no identifier, so a member serving a range has to learn
// from that object which command is asked about.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                          \
    {WM_COMMAND,                                                                                   \
     CN_UPDATE_COMMAND_UI,                                                                         \
     static_cast<UINT>(id),                                                                        \
     static_cast<UINT>(idLast),                                                                    \
     AfxSig::vCmdUI,                                                                               \
     {.vCmdUI = [](CCmdTarget& t, CCmdUI* p) { (static_cast<ThisClass&>(t).*(memberFxn))(p); }}},

// A window message handled by a member of the given signature.
#define AFX_ON_MESSAGE_SIG(msg, sig, lambda)                                                       \
    {static_cast<UINT>(msg), 0, 0, 0, AfxSig::sig, {.sig = lambda}},

// Suits messages without a macro of their own, such as WM_SETMESSAGESTRING. Both parameters arrive
// raw and the member does its own casts; its name is free because it is passed as a pointer.
#define ON_MESSAGE(msg, memberFxn)                                                                 \
    AFX_ON_MESSAGE_SIG(msg, lwl,                                                                   \
                       [](CCmdTarget& t, WPARAM w, LPARAM l) -> LRESULT                            \
                       { return (static_cast<ThisClass&>(t).*(memberFxn))(w, l); })

// This macro and the ON_WM_ ones after it call a member by a fixed name, so the class must have or
// inherit one that accepts these arguments. If that member is virtual, the override of the
// object's class runs.
#define ON_WM_CREATE()                                                                             \
    AFX_ON_MESSAGE_SIG(WM_CREATE, iCreate,                                                         \
                       [](CCmdTarget& t, CREATESTRUCT* p) -> int                                   \
                       { return static_cast<ThisClass&>(t).OnCreate(p); })
#define ON_WM_DESTROY()                                                                            \
    AFX_ON_MESSAGE_SIG(WM_DESTROY, vv,                                                             \
                       [](CCmdTarget& t) { static_cast<ThisClass&>(t).OnDestroy(); })
#define ON_WM_PAINT()                                                                              \
    AFX_ON_MESSAGE_SIG(WM_PAINT, vv, [](CCmdTarget& t) { static_cast<ThisClass&>(t).OnPaint(); })
#define ON_WM_CLOSE()                                                                              \
    AFX_ON_MESSAGE_SIG(WM_CLOSE, vv, [](CCmdTarget& t) { static_cast<ThisClass&>(t).OnClose(); })
#define ON_WM_SIZE()                                                                               \
    AFX_ON_MESSAGE_SIG(WM_SIZE, vwii,                                                              \
                       [](CCmdTarget& t, UINT n, int cx, int cy)                                   \
                       { static_cast<ThisClass&>(t).OnSize(n, cx, cy); })
#define ON_WM_QUERYENDSESSION()                                                                    \
    AFX_ON_MESSAGE_SIG(WM_QUERYENDSESSION, bv,                                                     \
                       [](CCmdTarget& t) -> bool                                                   \
                       { return static_cast<ThisClass&>(t).OnQueryEndSession(); })
#define ON_WM_ENDSESSION()                                                                         \
    AFX_ON_MESSAGE_SIG(WM_ENDSESSION, vb,                                                          \
                       [](CCmdTarget& t, bool b) { static_cast<ThisClass&>(t).OnEndSession(b); })
#define ON_WM_MOUSEACTIVATE()                                                                      \
    AFX_ON_MESSAGE_SIG(WM_MOUSEACTIVATE, iWww,                                                     \
                       [](CCmdTarget& t, CWnd* p, UINT h, UINT m) -> int                           \
                       { return static_cast<ThisClass&>(t).OnMouseActivate(p, h, m); })

// Pastes member after the dot, so it takes a bare name and not a member pointer. The UINT carries
// the MK_ flags combined by or: the left button with Shift gives 0x0001 | 0x0004 = 0x0005.
#define AFX_ON_MOUSE_MESSAGE(msg, member)                                                          \
    AFX_ON_MESSAGE_SIG(msg, vwp,                                                                   \
                       [](CCmdTarget& t, UINT n, CPoint pt)                                        \
                       { static_cast<ThisClass&>(t).member(n, pt); })
#define ON_WM_LBUTTONDOWN() AFX_ON_MOUSE_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON_MOUSE_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_ON_MOUSE_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_ON_MOUSE_MESSAGE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_MOUSEMOVE() AFX_ON_MOUSE_MESSAGE(WM_MOUSEMOVE, OnMouseMove)

// The message-map index finds what a scan of the maps finds: for every map of
// the program, with its bases, and for a small set of maps whose entries
// overlap in every order a scan can meet them.
#include "framework/core/AfxRes.h"
#include "framework/core/CMsgMapIndex.h"
#include "framework/doc/CSingleDocTemplate.h"
#include "framework/ui/frame/CControlBar.h"
#include "src/app/CDolmiApp.h"
#include "src/doc/CDolmiDoc.h"
#include "src/frame/CAboutDlg.h"
#include "src/frame/CMainFrame.h"
#include "src/view/CDolmiView.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

// The scan the index stands for: the map, then each base map in turn.
const AFX_MSGMAP_ENTRY* ScanCommand(const AFX_MSGMAP* pMap, UINT nCode, UINT nID)
{
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* p = pMap->lpEntries; p->nSig != AfxSig::End; ++p)
            if (p->nMessage == WM_COMMAND && p->nCode == nCode && nID >= p->nID &&
                nID <= p->nLastID)
                return p;
    return nullptr;
}

const AFX_MSGMAP_ENTRY* ScanMessage(const AFX_MSGMAP* pMap, UINT nMessage)
{
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* p = pMap->lpEntries; p->nSig != AfxSig::End; ++p)
            if (p->nMessage == nMessage && nMessage != WM_COMMAND)
                return p;
    return nullptr;
}

// Every look-up that could tell the two apart: each entry's first and last
// command and their neighbours, for both codes, and each entry's message.
void ExpectIndexEqualsScan(const AFX_MSGMAP* pMap)
{
    std::set<UINT> ids = {0, 1, 0xFFFF, 0xFFFFFFFFu};
    std::set<UINT> messages = {WM_NULL, WM_COMMAND};
    for (const AFX_MSGMAP* pScan = pMap; pScan != nullptr;
         pScan = pScan->pfnGetBaseMap != nullptr ? pScan->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* p = pScan->lpEntries; p->nSig != AfxSig::End; ++p)
        {
            messages.insert(p->nMessage);
            for (UINT nID : {p->nID, p->nLastID, p->nID + (p->nLastID - p->nID) / 2})
                ids.insert({nID - 1, nID, nID + 1});
        }
    const CMsgMapIndex& index = CMsgMapIndex::Of(pMap);
    for (UINT nCode : {static_cast<UINT>(CN_COMMAND), static_cast<UINT>(CN_UPDATE_COMMAND_UI), 2u})
        for (UINT nID : ids)
        {
            const AFX_MSGMAP_ENTRY* pScanned = ScanCommand(pMap, nCode, nID);
            EXPECT_EQ(index.FindCommand(nCode, nID), pScanned)
                << "code " << nCode << ", command " << nID;
            // And the remembered answer, asked twice.
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(index.FindCommand(nCode, nID), pScanned)
                    << "remembered, code " << nCode << ", command " << nID;
        }
    for (UINT nMessage : messages)
        EXPECT_EQ(index.FindMessage(nMessage), ScanMessage(pMap, nMessage))
            << "message " << nMessage;
}

// Each class's own map, reached from outside the class.
template <class T> struct CMapOf : T
{
    static const AFX_MSGMAP* Get() { return T::GetThisMessageMap(); }
};

struct MapCase
{
    const char* pszClass;
    const AFX_MSGMAP* (*pfnMap)();
};

const MapCase programMaps[] = {
    {"CCmdTarget", &CCmdTarget::GetThisMessageMap},
    {"CWnd", &CMapOf<CWnd>::Get},
    {"CView", &CMapOf<CView>::Get},
    {"CDialog", &CMapOf<CDialog>::Get},
    {"CFrameWnd", &CMapOf<CFrameWnd>::Get},
    {"CControlBar", &CMapOf<CControlBar>::Get},
    {"CDocTemplate", &CMapOf<CDocTemplate>::Get},
    {"CDocument", &CMapOf<CDocument>::Get},
    {"CWinApp", &CMapOf<CWinApp>::Get},
    {"CDolmiDoc", &CMapOf<CDolmiDoc>::Get},
    {"CMainFrame", &CMapOf<CMainFrame>::Get},
    {"CAboutDlg", &CMapOf<CAboutDlg>::Get},
    {"CDolmiApp", &CMapOf<CDolmiApp>::Get},
    {"CDolmiView", &CMapOf<CDolmiView>::Get},
};

TEST(MessageMapIndex, FindsWhatTheScanFindsInEveryMapOfTheProgram)
{
    for (const MapCase& mapCase : programMaps)
    {
        SCOPED_TRACE(mapCase.pszClass);
        ExpectIndexEqualsScan(mapCase.pfnMap());
    }
}

// Maps whose entries overlap: ranges before and after single commands, in the
// same map and across a base, a map that takes a base's command, an empty
// range and a window message given twice.
void Handler(CCmdTarget&) {}

#define ENTRY(code, first, last)                                                                   \
    {                                                                                              \
        WM_COMMAND, code, first, last, AfxSig::vv,                                                 \
        {                                                                                          \
            .vv = &Handler                                                                         \
        }                                                                                          \
    }
#define MESSAGE(msg)                                                                               \
    {                                                                                              \
        msg, 0, 0, 0, AfxSig::vv,                                                                  \
        {                                                                                          \
            .vv = &Handler                                                                         \
        }                                                                                          \
    }
#define END                                                                                        \
    {                                                                                              \
        0, 0, 0, 0, AfxSig::End,                                                                   \
        {                                                                                          \
            .vv = nullptr                                                                          \
        }                                                                                          \
    }

const AFX_MSGMAP_ENTRY baseEntries[] = {
    ENTRY(CN_COMMAND, 100, 100),
    ENTRY(CN_COMMAND, 90, 110), // behind the single 100, before the rest of 90..110
    ENTRY(CN_UPDATE_COMMAND_UI, 100, 100),
    ENTRY(CN_COMMAND, 200, 200),
    MESSAGE(WM_PAINT),
    ENTRY(CN_COMMAND, 300, 299), // empty
    MESSAGE(WM_PAINT),
    END,
};
const AFX_MSGMAP* BaseMap()
{
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, baseEntries};
    return &map;
}

const AFX_MSGMAP_ENTRY derivedEntries[] = {
    ENTRY(CN_COMMAND, 195, 205), // before the base's single 200
    ENTRY(CN_COMMAND, 105, 105), // before the base's range 90..110
    ENTRY(CN_COMMAND, 200, 200), // behind its own range
    MESSAGE(WM_CREATE),
    ENTRY(CN_UPDATE_COMMAND_UI, 50, 60),
    ENTRY(CN_UPDATE_COMMAND_UI, 55, 55), // behind the range that holds it
    ENTRY(CN_COMMAND, 299, 300),
    END,
};
const AFX_MSGMAP* DerivedMap()
{
    static const AFX_MSGMAP map = {&BaseMap, derivedEntries};
    return &map;
}

TEST(MessageMapIndex, FindsTheFirstOfOverlappingEntriesAsTheScanDoes)
{
    for (const AFX_MSGMAP* pMap : {BaseMap(), DerivedMap()})
        ExpectIndexEqualsScan(pMap);
    // What the cases above mean, spelled out.
    const CMsgMapIndex& derived = CMsgMapIndex::Of(DerivedMap());
    EXPECT_EQ(derived.FindCommand(CN_COMMAND, 200), &derivedEntries[0]);
    EXPECT_EQ(derived.FindCommand(CN_COMMAND, 105), &derivedEntries[1]);
    EXPECT_EQ(derived.FindCommand(CN_COMMAND, 100), &baseEntries[0]);
    EXPECT_EQ(derived.FindCommand(CN_COMMAND, 101), &baseEntries[1]);
    EXPECT_EQ(derived.FindCommand(CN_UPDATE_COMMAND_UI, 55), &derivedEntries[4]);
    EXPECT_EQ(derived.FindCommand(CN_COMMAND, 300), &derivedEntries[6]);
    EXPECT_EQ(derived.FindMessage(WM_PAINT), &baseEntries[4]);
    EXPECT_EQ(derived.FindMessage(WM_CREATE), &derivedEntries[3]);
    EXPECT_EQ(derived.FindCommand(CN_COMMAND, 300 - 1), &derivedEntries[6]);
    EXPECT_EQ(CMsgMapIndex::Of(BaseMap()).FindCommand(CN_COMMAND, 299), nullptr);
}

} // namespace

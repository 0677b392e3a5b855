/*
 * Carries a program from its command line to its exit. The constructor registers the object, and
 * AfxWinInit then fills in its names. InitApplication has to read the policy bits, and
 * SetRegistryKey to name the store, before LoadStdProfileSettings decides whether there is a
 * recent-file list and reads it. ParseCommandLine and ProcessShellCommand turn the arguments into
 * a new, open, print or registration step. Document work goes to m_pDocManager and stored values
 * to m_profile; the manager and the list may both be null, so the methods test them before use.
 */
#include "framework/app/CWinApp.h"

#include "framework/app/CCommandLineInfo.h"
#include "framework/app/CDesktopRecentFiles.h"
#include "framework/app/CRecentFileList.h"
#include "framework/core/AfxRes.h"
#include "framework/core/AfxString.h"
#include "framework/core/CCmdUI.h"
#include "framework/core/CProgramNames.h"
#include "framework/core/CUserInterface.h"
#include "framework/doc/AfxRecovery.h"
#include "framework/doc/CDocManager.h"
#include "framework/doc/CDocTemplate.h"
#include "framework/doc/CDocument.h"
#include "framework/doc/CWindowService.h"
#include "framework/file/AfxPath.h"
#include "framework/file/AfxStandardError.h"
#include "framework/resource/AfxResource.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace
{
// Set by the constructor and not owned; when a second object is constructed, the later one takes
// its place.
CWinApp* g_pApp = nullptr;

// The policy values that start-up reads, with the key each lives under.
struct PolicyValue
{
    const char* pszKey;
    const char* pszName;
    AfxPolicy ePolicy;
};
// InitApplication walks this table, so a further policy needs a row here and an AfxPolicy bit of
// its own. With only NoRecentDocsHistory (0x0010) and NoFileMru (0x0200) set, m_dwPolicies becomes
// 0x0210.
constexpr PolicyValue g_policyValues[] = {
    {"Explorer", "NoRun", AfxPolicyNoRun},
    {"Explorer", "NoDrives", AfxPolicyNoDrives},
    {"Explorer", "RestrictRun", AfxPolicyRestrictRun},
    {"Explorer", "NoNetConnectDisconnect", AfxPolicyNoNetConnectDisconnect},
    {"Explorer", "NoRecentDocsHistory", AfxPolicyNoRecentDocsHistory},
    {"Explorer", "NoClose", AfxPolicyNoClose},
    {"Network", "NoEntireNetwork", AfxPolicyNoEntireNetwork},
    {"Comdlg32", "NoPlacesBar", AfxPolicyNoPlacesBar},
    {"Comdlg32", "NoBackButton", AfxPolicyNoBackButton},
    {"Comdlg32", "NoFileMru", AfxPolicyNoFileMru},
};

constexpr const char* g_pszRecentFileList = "Recent File List";
// The number is the entry's index plus 1, so a list of four is stored as File1 to File4.
constexpr const char* g_pszEntryFormat = "File%d";
constexpr const char* g_pszSettings = "Settings";
constexpr const char* g_pszPreviewPages = "PreviewPages";

// The file name of a path without its folder and its extension.
std::string BaseNameWithoutExtension(const std::string& strPath)
{
    std::string strName = AfxGetFileTitle(strPath);
    const std::size_t nDot = strName.find_last_of('.');
    // Only the last extension goes, so "a.b.c" gives "a.b"; a name whose only dot comes first,
    // such as ".tool", stays whole instead of becoming empty.
    if (nDot != std::string::npos && nDot != 0)
        strName.erase(nDot);
    return strName;
}
} // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnOpenRecentFile)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* lpszAppName)
{
    if (lpszAppName != nullptr)
        m_strAppName = lpszAppName;
    g_pApp = this;
}

// m_profile is declared after m_pRecentFileList, so the usual reverse order of destruction would
// end the profile first and leave the list holding a dead reference. The explicit resets fix the
// order.
CWinApp::~CWinApp()
{
    // The recent-file list refers to the profile; it goes first.
    m_pRecentFileList.reset();
    m_pDocManager.reset();
    // Cleared after the members above are released, so AfxGetApp() still answers while they go.
    // The comparison keeps the pointer when another object has taken over.
    if (g_pApp == this)
        g_pApp = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

bool AfxWinInit(int argc, char** argv)
{
    CWinApp* pApp = AfxGetApp();
    // The application object must already be constructed, usually as a global, since everything
    // below is stored in it.
    if (pApp == nullptr)
        return false;
    AfxSetProgramNames(pApp->m_programNames);
    pApp->m_argv.assign(argv, argv + argc);
    pApp->m_nCmdShow = SW_SHOWDEFAULT;
    // Worked out before the application name and the profile name, which both fall back on it or
    // build on it: "/usr/bin/edit.bin" gives "edit", and then "edit.INI". With argc 0 there is no
    // argv[0] to read.
    pApp->m_strExeName =
        argc > 0 ? BaseNameWithoutExtension(pApp->m_argv[0]) : pApp->m_programNames.strName;
    // A name given to the constructor wins; the string table comes next, cut to 255 characters,
    // and the program file's name is last.
    if (pApp->m_strAppName.empty())
    {
        const std::string strTitle = AfxLoadString(AFX_IDS_APP_TITLE);
        if (!strTitle.empty())
            pApp->m_strAppName = AfxLeftChars(strTitle, 255);
        else
            pApp->m_strAppName = pApp->m_strExeName;
    }
    if (pApp->m_strProfileName.empty())
        pApp->m_strProfileName = pApp->m_strExeName + ".INI";
    return true;
}

bool CWinApp::InitApplication()
{
    // Started from 0, so that a second call drops the bits of policies no longer set.
    m_dwPolicies = 0;
    for (const PolicyValue& value : g_policyValues)
    {
        if (m_profile.IsPolicySet(value.pszKey, value.pszName))
            m_dwPolicies |= value.ePolicy;
    }
    return true;
}

bool CWinApp::InitInstance()
{
    return true;
}

int CWinApp::Run()
{
    CUserInterface* pUserInterface = AfxGetUserInterface();
    if (pUserInterface == nullptr)
        return ExitInstance();
    return pUserInterface->RunMessageLoop();
}

bool CWinApp::OnIdle(long lCount)
{
    // The first idle call (0) updates the bars and returns true, which asks for one more; the call
    // with 1 does nothing and returns false.
    if (lCount <= 0 && m_pMainWnd != nullptr)
        AfxWindowService().SendMessage(m_pMainWnd, WM_IDLEUPDATECMDUI, 1);
    return lCount < 1;
}

int CWinApp::ExitInstance()
{
    // Profile writes create missing keys, so saving after an unregistration would bring back the
    // settings it has just deleted.
    if (m_nRegistrationCommand != CCommandLineInfo::AppRegister &&
        m_nRegistrationCommand != CCommandLineInfo::AppUnregister)
        SaveStdProfileSettings();
    return 0;
}

void CWinApp::SetRegistryKey(const std::string& strRegistryKey)
{
    m_strRegistryKey = strRegistryKey;
    // Copies the application name as it stands now, so an object made without a name needs
    // AfxWinInit first; a later change of m_strAppName does not move the settings.
    m_strProfileName = m_strAppName;
    m_profile.SetRegistryKey(m_strRegistryKey, m_strProfileName);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // When either test fails the list stays null, and the menu, the saving and the adding each
    // take that as having no list. The page count below is read either way.
    if (nMaxMRU != 0 && !GetSysPolicyValue(AfxPolicyNoRecentDocsHistory))
    {
        m_pRecentFileList = std::make_unique<CRecentFileList>(
            m_profile, 0, g_pszRecentFileList, g_pszEntryFormat, static_cast<int>(nMaxMRU));
        m_pRecentFileList->ReadList();
    }
    m_nNumPreviewPages = GetProfileInt(g_pszSettings, g_pszPreviewPages, 0);
}

void CWinApp::SaveStdProfileSettings()
{
    // The list is one change of the store, and none when it is as stored;
    // one hold of the store keeps it together with the page count, so that
    // another copy of the program that ends at the same moment sees either
    // the old settings or the new ones, never a mixture.
    CRegistry::CBatch batch(m_profile.GetRegistry());
    if (m_pRecentFileList)
    {
        m_pRecentFileList->WriteList();
        // Registry failures are silent, but a refusal to replace another
        // user's file is worth a line: the user can mend it.
        if (m_profile.GetRegistry().GetLastRefusal() == CRegistry::Refusal::OtherOwner)
            AfxSayOnStandardError(m_strExeName + ": the recent-file list was not written: " +
                                  m_profile.GetRegistry().GetFilePath() +
                                  " belongs to another user");
    }
    // Runs inside the batch as well; a count of 0 is skipped, so a value already stored is left as
    // it is.
    if (m_nNumPreviewPages != 0)
        WriteProfileInt(g_pszSettings, g_pszPreviewPages, static_cast<int>(m_nNumPreviewPages));
}

std::string CWinApp::GetProfileString(const std::string& strSection, const std::string& strEntry,
                                      const std::string& strDefault)
{
    return m_profile.GetProfileString(strSection, strEntry, strDefault);
}

bool CWinApp::WriteProfileString(const std::string& strSection, const std::string& strEntry,
                                 const std::string& strValue)
{
    return m_profile.WriteProfileString(strSection, strEntry, strValue);
}

UINT CWinApp::GetProfileInt(const std::string& strSection, const std::string& strEntry,
                            int nDefault)
{
    return m_profile.GetProfileInt(strSection, strEntry, nDefault);
}

bool CWinApp::WriteProfileInt(const std::string& strSection, const std::string& strEntry,
                              int nValue)
{
    return m_profile.WriteProfileInt(strSection, strEntry, nValue);
}

void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate)
{
    // The manager exists only from the first template on, which is why the other document methods
    // test the pointer.
    if (!m_pDocManager)
        m_pDocManager = std::make_unique<CDocManager>();
    m_pDocManager->AddDocTemplate(std::move(pTemplate));
}

CDocument* CWinApp::OpenDocumentFile(const std::string& strFileName)
{
    if (!m_pDocManager) // an application without templates opens nothing
        return nullptr;
    return m_pDocManager->OpenDocumentFile(strFileName);
}

void CWinApp::AddToRecentFileList(const std::string& strPathName)
{
    // Add raises CFileException for a path it cannot take; the exception leaves this method, and
    // the desktop's list is then not reached either.
    if (m_pRecentFileList)
        m_pRecentFileList->Add(strPathName);
    // The desktop's list too, unless the user asked for no history of
    // recent documents; it is kept whatever size the program's own list has.
    CDesktopRecentFiles* pDesktopRecentFiles = AfxGetDesktopRecentFiles();
    if (pDesktopRecentFiles != nullptr && !GetSysPolicyValue(AfxPolicyNoRecentDocsHistory))
        pDesktopRecentFiles->Add(strPathName);
}

bool CWinApp::SaveAllModified()
{
    // Without a manager there are no documents to ask about, so closing may go ahead.
    if (m_pDocManager)
        return m_pDocManager->SaveAllModified();
    return true;
}

void CWinApp::CloseAllDocuments(bool bEndSession)
{
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments(bEndSession);
}

namespace
{
// Collects the documents of every template into one new vector, empty for a null manager. The
// pointers are not owned and are good only until a document is closed, so use the result at once
// and don't store it.
std::vector<CDocument*> DocumentsOf(const CDocManager* pDocManager)
{
    std::vector<CDocument*> documents;
    if (pDocManager != nullptr)
    {
        for (const auto& pTemplate : pDocManager->GetTemplates())
        {
            const std::vector<CDocument*> more = pTemplate->GetDocuments();
            documents.insert(documents.end(), more.begin(), more.end());
        }
    }
    return documents;
}
} // namespace

bool CWinApp::HasUnsettledChanges() const
{
    const std::vector<CDocument*> documents = DocumentsOf(m_pDocManager.get());
    return std::any_of(documents.begin(), documents.end(),
                       [](const CDocument* pDoc) { return pDoc->HasUnsettledChanges(); });
}

void CWinApp::KeepUnsavedDocuments()
{
    for (CDocument* pDoc : DocumentsOf(m_pDocManager.get()))
    {
        // Passes over documents already settled, so a second call writes no second recovery file
        // for one that was kept the first time.
        if (!pDoc->HasUnsettledChanges())
            continue;
        std::string strFailure;
        const std::string strWhose =
            m_strExeName + ": unsaved changes of \"" + pDoc->GetTitle() + "\"";
        if (const std::optional<std::string> strPath = AfxWriteRecoveryFile(*pDoc, strFailure))
        {
            // Settled only after the file was written; a document whose recovery failed still
            // counts as unsettled, and a later call tries it again.
            pDoc->SettleChanges();
            AfxSayOnStandardError(strWhose + " kept in " + *strPath);
        }
        else
            AfxSayOnStandardError(strWhose + " could not be kept: " + strFailure);
    }
}

void CWinApp::SettleUnsavedDocuments()
{
    for (CDocument* pDoc : DocumentsOf(m_pDocManager.get()))
        pDoc->SettleChanges();
}

int CWinApp::GetOpenDocumentCount() const
{
    return m_pDocManager ? m_pDocManager->GetOpenDocumentCount() : 0;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    // With "-p a.txt" ParseParam gets ("p", true, false) and then ("a.txt", false, true). With no
    // arguments it is not called at all, and rCmdInfo keeps its defaults, which ask for a new
    // document.
    bool bSwitchesEnded = false;
    for (std::size_t i = 1; i < m_argv.size(); ++i)
    {
        const std::string& strArg = m_argv[i];
        const bool bLast = i + 1 == m_argv.size();
        if (!bSwitchesEnded && strArg == "--")
        {
            // From here on even a second "--" is a plain argument: "-- -x" passes "-x" as a file
            // name.
            bSwitchesEnded = true;
            // The end of the switches still ends the command line when it is last.
            if (bLast)
                rCmdInfo.ParseParam(std::string(), true, true);
            continue;
        }
        // Only one "-" is cut, so "--quiet" arrives as the switch "-quiet", and a lone "-" as a
        // switch with empty text.
        const bool bFlag = !bSwitchesEnded && !strArg.empty() && strArg[0] == '-';
        rCmdInfo.ParseParam(bFlag ? strArg.substr(1) : strArg, bFlag, bLast);
    }
}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    bool bResult = true;
    // Used for the DDE switch: it changes bResult by reference, and chooses between a new document
    // and an open by whether a file was named.
    auto openOrNew = [&]
    {
        if (rCmdInfo.m_strFileName.empty())
        {
            if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
                OnFileNew();
            if (m_pMainWnd == nullptr)
                bResult = false;
        }
        else if (OpenDocumentFile(rCmdInfo.m_strFileName) == nullptr)
            bResult = false;
    };

    switch (rCmdInfo.m_nShellCommand)
    {
    case CCommandLineInfo::FileNothing:
        break;

    case CCommandLineInfo::FileNew:
        // The command is routed first, so that a derived class's message map can supply its own
        // handler; OnFileNew is the fallback when nobody takes it. Neither reports success, so the
        // presence of a main window decides.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        if (m_pMainWnd == nullptr)
            bResult = false;
        break;

    case CCommandLineInfo::FileOpen:
        if (OpenDocumentFile(rCmdInfo.m_strFileName) == nullptr)
            bResult = false;
        break;

    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        // Set before the open, so that a window made while the file opens can already find the
        // hidden state.
        m_nCmdShow = SW_HIDE;
        if (OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr && m_pMainWnd != nullptr)
        {
            AfxWindowService().SendMessage(m_pMainWnd, WM_COMMAND, ID_FILE_PRINT_DIRECT);
            m_bEndedOnPurpose = true;
        }
        // False in both cases, as a print run never goes on to the message loop; m_bEndedOnPurpose
        // tells a finished run from a failed open.
        bResult = false;
        break;

    case CCommandLineInfo::FileDDE:
        // Nothing here talks DDE to the program: start as if the switch were
        // not given.
        openOrNew();
        break;

    case CCommandLineInfo::AppRegister:
        Register();
        // Recorded for ExitInstance, which then skips writing the settings.
        m_nRegistrationCommand = CCommandLineInfo::AppRegister;
        m_bEndedOnPurpose = true;
        bResult = false;
        break;

    case CCommandLineInfo::AppUnregister:
    {
        const bool bUnregistered = Unregister();
        // An embedded run gets no message box, since another program started it and no user may be
        // there to answer.
        if (!rCmdInfo.m_bRunEmbedded)
            AfxMessageBox(bUnregistered ? AFX_IDP_UNREG_DONE : AFX_IDP_UNREG_FAILURE);
        m_nRegistrationCommand = CCommandLineInfo::AppUnregister;
        m_bEndedOnPurpose = true;
        bResult = false;
        break;
    }
    }
    return bResult;
}

bool CWinApp::Register()
{
    return true;
}

bool CWinApp::Unregister()
{
    m_profile.Unregister();
    return true;
}

int CWinApp::DoMessageBox(const std::string& strPrompt, UINT nType, UINT /*nIDPrompt*/)
{
    // An icon the caller chose is kept. Otherwise MB_YESNO gains the question mark and MB_OK the
    // exclamation mark, while button sets not listed here stay without one.
    if ((nType & MB_ICONMASK) == 0)
    {
        switch (nType & MB_TYPEMASK)
        {
        case MB_OK:
        case MB_OKCANCEL:
            nType |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    CUserInterface* pUserInterface = AfxGetUserInterface();
    if (pUserInterface == nullptr) // a run without windows: answers as the close box
        return IDCANCEL;
    return pUserInterface->MessageBox(strPrompt, m_strAppName, nType);
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager)
        m_pDocManager->OnFileOpen();
}

void CWinApp::OnAppExit()
{
    // Sent to the window rather than ending the loop here, so that the window's own handling of
    // WM_CLOSE decides; without a main window the command does nothing.
    if (m_pMainWnd != nullptr)
        AfxWindowService().SendMessage(m_pMainWnd, WM_CLOSE);
}

bool CWinApp::OnOpenRecentFile(UINT nID)
{
    // The message map covers sixteen ids whatever the list's size. With four entries the fifth id
    // is refused here, which keeps the index below within the list; false leaves the command
    // unhandled.
    if (!m_pRecentFileList || nID < ID_FILE_MRU_FILE1 ||
        nID >= ID_FILE_MRU_FILE1 + static_cast<UINT>(m_pRecentFileList->GetSize()))
        return false;
    const int nIndex = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    // A copy: a successful open reorders the list.
    const std::string strPathName = (*m_pRecentFileList)[nIndex];
    // An entry goes when its file did not open, not when the user kept the
    // document that it would have replaced.
    if (OpenDocumentFile(strPathName) == nullptr &&
        !(m_pDocManager && m_pDocManager->WasReplaceRefused()))
        m_pRecentFileList->Remove(nIndex);
    return true;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    // Without a list there is nothing to expand, so the place-holder item stays in the menu,
    // greyed.
    if (!m_pRecentFileList)
        pCmdUI->Enable(false);
    else
        m_pRecentFileList->UpdateMenu(pCmdUI);
}

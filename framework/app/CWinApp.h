#pragma once

#include "framework/app/CProfile.h"
#include "framework/core/AfxMsg.h"
#include "framework/core/AfxMsgMap.h"
#include "framework/core/AfxTypes.h"
#include "framework/core/CCmdTarget.h"
#include "framework/core/CProgramNames.h"
#include "framework/doc/CDocHost.h"

#include <memory>
#include <string>
#include <vector>

class CCmdUI;
class CCommandLineInfo;
class CDocManager;
class CDocTemplate;
class CDocument;
class CRecentFileList;
class CWnd;

// The user's shell policies that the framework reads at start-up, as bits of
// CWinApp::m_dwPolicies. Only NoRecentDocsHistory changes what the framework does.
enum AfxPolicy : UINT
{
    AfxPolicyNoRun = 0x0001,
    AfxPolicyNoDrives = 0x0002,
    AfxPolicyRestrictRun = 0x0004,
    AfxPolicyNoNetConnectDisconnect = 0x0008,
    AfxPolicyNoRecentDocsHistory = 0x0010,
    AfxPolicyNoClose = 0x0020,
    AfxPolicyNoEntireNetwork = 0x0040,
    AfxPolicyNoPlacesBar = 0x0080,
    AfxPolicyNoBackButton = 0x0100,
    AfxPolicyNoFileMru = 0x0200,
};

// The application: its names and settings, its document templates, the
// command line and the application-wide commands. One object of a derived
// class exists per program; its constructor makes it AfxGetApp().
//
// Start-up, as the program's entry point runs it: AfxWinInit, InitApplication,
// InitInstance (false ends the program), Run, and ExitInstance, whose result
// is the exit code.
class CWinApp : public CCmdTarget, public CDocHost
{
    DECLARE_DYNAMIC(CWinApp)

public:
    // A null name: the entry point takes the name from the string table
    // (AFX_IDS_APP_TITLE), or the program file's name without it.
    explicit CWinApp(const char* lpszAppName = nullptr);
    ~CWinApp() override;

    // Start and end.
    // Reads the user's shell policies (m_dwPolicies).
    virtual bool InitApplication();
    // The base step: nothing to prepare here; true.
    virtual bool InitInstance();
    // Runs the user interface's message loop; its exit code.
    virtual int Run();
    // Idle processing: with lCount 0 the main window updates its bars'
    // command states. Whether more idle processing is wanted.
    virtual bool OnIdle(long lCount);
    // Writes the standard settings back, except after a registration or
    // unregistration run; the exit code.
    virtual int ExitInstance();

    // Names and settings.
    // Settings live in the settings store under
    // software\<strRegistryKey>\<application name>; the profile name becomes
    // the application name.
    void SetRegistryKey(const std::string& strRegistryKey);
    // Reads the recent-file list of nMaxMRU entries (none when nMaxMRU is 0 or
    // the NoRecentDocsHistory policy is set) and the preview page count.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    // Writes the recent-file list and, when not 0, the preview page count.
    void SaveStdProfileSettings();
    std::string GetProfileString(const std::string& strSection, const std::string& strEntry,
                                 const std::string& strDefault = "");
    bool WriteProfileString(const std::string& strSection, const std::string& strEntry,
                            const std::string& strValue);
    UINT GetProfileInt(const std::string& strSection, const std::string& strEntry, int nDefault);
    bool WriteProfileInt(const std::string& strSection, const std::string& strEntry, int nValue);
    bool GetSysPolicyValue(AfxPolicy ePolicy) const { return (m_dwPolicies & ePolicy) != 0; }

    // Documents.
    // The document manager, made on the first call, owns the template.
    void AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate);
    // Opens the named file (quotes and length cut, made a full path); the
    // document, or null when nothing was opened.
    CDocument* OpenDocumentFile(const std::string& strFileName) override;
    // Puts a full path first in the recent-file list, if there is a list, and
    // adds it to the desktop's recent files (CDesktopRecentFiles) unless the
    // NoRecentDocsHistory policy is set.
    void AddToRecentFileList(const std::string& strPathName) override;
    // Whether every document may be closed (asks about modified ones).
    virtual bool SaveAllModified();
    // Closes every document, and with it its frames. bEndSession: the desktop
    // session ends; nothing is asked and nothing is written.
    void CloseAllDocuments(bool bEndSession);
    // Whether a document holds changes that an end without asking would lose.
    bool HasUnsettledChanges() const;
    // The step of every end that cannot ask (a stop signal, a session end
    // that allows no question, a lost display): each document with unsettled
    // changes is written to a recovery file, whose name goes to standard
    // error, one line each; a failure is said there too. Nothing else
    // changes, on screen or in the documents.
    void KeepUnsavedDocuments();
    // Marks every document's changes as the user's choice not to keep them.
    void SettleUnsavedDocuments();
    int GetOpenDocumentCount() const;
    CDocManager* GetDocManager() override { return m_pDocManager.get(); }

    // The command line.
    // Feeds m_argv[1...] to rCmdInfo, switch by switch.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // Carries out the shell command; false when start-up is to end here.
    bool ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    // Whether the shell command ended the start-up as its work was done
    // (a registration run, a print of a file that opened) rather than
    // because something failed.
    bool EndedOnPurpose() const { return m_bEndedOnPurpose; }
    // Registration of the document types: nothing to register; true.
    virtual bool Register();
    // Removes the application's settings key (and the registry-key folder
    // above it when that is left empty); true.
    virtual bool Unregister();

    // Shows a message box captioned with the application name, adding the
    // usual icon when none is asked for; the button chosen.
    int DoMessageBox(const std::string& strPrompt, UINT nType, UINT nIDPrompt) override;

    // Commands. Public, so that derived message maps can name them.
    void OnFileNew();
    void OnFileOpen();
    // Sends WM_CLOSE to the main window.
    void OnAppExit();
    // Opens recent file nID - ID_FILE_MRU_FILE1; an entry that fails to open
    // is removed (one whose open the user declined at the save question
    // stays). True: handled.
    bool OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

    CProgramNames m_programNames;    // set by the program's constructor; AfxWinInit hands them on
    std::string m_strAppName;        // caption of message boxes, profile key
    std::string m_strExeName;        // program file name without folder and extension
    std::string m_strProfileName;    // <exe>.INI until SetRegistryKey
    std::string m_strRegistryKey;    // empty until SetRegistryKey
    std::vector<std::string> m_argv; // the command line, the program first
    int m_nCmdShow = SW_SHOWDEFAULT; // no launcher asks for a state here
    UINT m_dwPolicies = 0;           // AfxPolicy bits
    UINT m_nNumPreviewPages = 0;     // carried from start-up to exit; 0: none set
    std::unique_ptr<CDocManager> m_pDocManager;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    CProfile m_profile; // the stored settings; the recent-file list reads and writes through it

protected:
    // Set by a registration or unregistration run: its shell command, so that
    // the exit step writes nothing back.
    int m_nRegistrationCommand = -1;
    bool m_bEndedOnPurpose = false;

    DECLARE_MESSAGE_MAP()
};

// The application object, or null before it is constructed.
CWinApp* AfxGetApp();

// Records the command line in the application object and fixes its names:
// the program's names (m_programNames) become the framework's
// (AfxSetProgramNames), the program file name comes from argv[0] (the
// program's name without one), the application name (when the object was
// made without one) from AFX_IDS_APP_TITLE, and the first profile name.
bool AfxWinInit(int argc, char** argv);

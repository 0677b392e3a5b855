/*
 * Carries a document through opening, saving, naming and closing. Loads and saves share one path:
 * GetFile opens the file, SerializeFile runs Serialize through an archive and closes both, and a
 * failure comes back through a callback that shows or keeps the message. The save commands end in
 * DoSave, which settles the name, runs OnSaveDocument and clears up after a failure. The modified,
 * load-incomplete and changes-settled flags together decide whether SaveModified asks.
 * OnCloseDocument may delete the object, so nothing may touch the document after calling it.
 */
#include "framework/doc/CDocument.h"

#include "framework/core/AfxRes.h"
#include "framework/core/AfxString.h"
#include "framework/core/AfxVerify.h"
#include "framework/doc/CDocHost.h"
#include "framework/doc/CDocManager.h"
#include "framework/doc/CDocTemplate.h"
#include "framework/doc/CWaitCursor.h"
#include "framework/doc/CWindowService.h"
#include "framework/file/AfxFollowLinks.h"
#include "framework/file/AfxPath.h"
#include "framework/file/CArchive.h"
#include "framework/file/CArchiveException.h"
#include "framework/file/CFileException.h"
#include "framework/file/CFileStatus.h"
#include "framework/file/CMirrorFile.h"
#include "framework/file/COsCalls.h"
#include "framework/resource/AfxResource.h"

#include <algorithm>
#include <functional>
#include <new>

namespace
{
// What a file was before a save tried it.
struct TargetState
{
    // The device and inode numbers mean something only when this is true.
    bool bExisted = false;
    dev_t nDevice = 0;
    ino_t nInode = 0;
};

TargetState ProbeTarget(const std::string& strPathName)
{
    TargetState state;
    struct stat st = {};
    // Any failure of Stat counts as "no file", not just a missing one.
    if (AfxGetOsCalls().Stat(strPathName.c_str(), &st) == 0)
    {
        state.bExisted = true;
        state.nDevice = st.st_dev;
        state.nInode = st.st_ino;
    }
    return state;
}

// The file that a save under a name wrote: the name itself, or for a
// symbolic link the file it leads to, so that removing what a failed save
// made never removes the user's link; empty when that cannot be told.
std::string WrittenFileOf(const std::string& strPathName)
{
    const CLinkEnd end = AfxFollowLinks(strPathName);
    return end.bFollowed && end.nError == 0 ? end.strPath : std::string();
}
} // namespace

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::~CDocument()
{
    // Views that outlive the document must not reach it.
    for (CView* pView : m_viewList)
        AfxWindowService().SetDocument(pView, nullptr);
}

void CDocument::SetTitle(const std::string& strTitle)
{
    m_strTitle = strTitle;
    // The frames show the title, so they must compose theirs again.
    UpdateFrameCounts();
}

void CDocument::SetModifiedFlag(bool bModified)
{
    m_bModified = bModified;
    // Clearing the modified flag leaves the settled mark as it was; this does no harm, since the
    // mark matters only while the document is modified and the next change clears it.
    if (bModified)
        m_bChangesSettled = false;
}

bool CDocument::HasUnsettledChanges() const
{
    // SaveModified tests the same three conditions the other way round; keep the two in step.
    return IsModified() && !m_bLoadIncomplete && !m_bChangesSettled;
}

void CDocument::DeleteContents() {}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    // The title is left alone; giving a default one is the template's task (SetDefaultTitle).
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

void CDocument::AddView(CView* pView)
{
    VERIFY(pView != nullptr);
    // Keeps each view in the list once, which RemoveView relies on when it erases a single entry.
    if (std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end())
        return;
    m_viewList.push_back(pView);
    AfxWindowService().SetDocument(pView, this);
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    const auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (it == m_viewList.end())
        return;
    // The view leaves the list before anything else is called, so a repeated call for it returns
    // early and OnChangedViewList sees the true count.
    m_viewList.erase(it);
    AfxWindowService().SetDocument(pView, nullptr);
    OnChangedViewList(); // may delete this document
}

void CDocument::OnChangedViewList()
{
    if (m_bAutoDelete && m_viewList.empty())
    {
        OnCloseDocument();
        // The document may be gone by now, and UpdateFrameCounts would read its members.
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts()
{
    // Number the distinct frames that show the document visibly, then let
    // each compose its title; a single frame has no number.
    std::vector<CFrameWnd*> frames;
    for (CView* pView : m_viewList)
    {
        if (!AfxWindowService().IsWindowVisible(pView))
            continue;
        CFrameWnd* pFrame = AfxWindowService().GetParentFrame(pView);
        // A frame with several views of this document is counted once, at the place of its first
        // visible view.
        if (pFrame != nullptr && std::find(frames.begin(), frames.end(), pFrame) == frames.end())
            frames.push_back(pFrame);
    }
    // Two frames get the numbers 1 and 2; a single one gets 0, which stands for no number.
    for (std::size_t i = 0; i < frames.size(); ++i)
        AfxWindowService().UpdateFrameTitle(frames[i],
                                            frames.size() == 1 ? 0 : static_cast<int>(i + 1));
}

void CDocument::SetPathName(const std::string& strPathName, bool bAddToMRU)
{
    std::string strFullPath;
    // Checked before any member changes, so a raised error leaves the old path and title in place.
    if (AfxIsPathTooLong(strPathName) || !AfxFullPath(strFullPath, strPathName))
        AfxThrowFileException(CFileException::badPath, -1, strPathName);
    m_strPathName = strFullPath;
    SetTitle(AfxGetFileTitle(m_strPathName));
    if (bAddToMRU)
    {
        if (CDocHost* pHost = AfxGetDocHost())
            pHost->AddToRecentFileList(m_strPathName);
    }
}

bool CDocument::OnOpenDocument(const std::string& strPathName)
{
    CFileException fe;
    std::unique_ptr<CFile> pFile =
        GetFile(strPathName, CFile::modeRead | CFile::shareDenyWrite, &fe);
    if (!pFile)
    {
        ReportSaveLoadException(strPathName, &fe, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }

    // The old data is dropped only once the file is open, so a file that cannot be opened leaves
    // the document as it was.
    DeleteContents();
    // Both flags are set before reading starts and cleared only after it succeeded. After a failed
    // load the incomplete flag stays set and keeps SaveModified from offering to save the remains.
    SetModifiedFlag(true);
    m_bLoadIncomplete = true;

    const bool bLoaded = SerializeFile(std::move(pFile), CArchive::load,
                                       [&](const CException* pError)
                                       {
                                           // Drops what was read so far before the message box
                                           // opens.
                                           DeleteContents();
                                           ReportSaveLoadException(strPathName, pError, false,
                                                                   AFX_IDP_FAILED_TO_OPEN_DOC);
                                       });
    if (!bLoaded)
        return false;

    SetModifiedFlag(false);
    m_bLoadIncomplete = false;
    return true;
}

bool CDocument::OnSaveDocument(const std::string& strPathName)
{
    // DoSave reads this flag after a failure. A value left from an earlier save could make it
    // delete a file that this attempt did not write.
    m_bSaveWroteTarget = false;
    CFileException fe;
    std::unique_ptr<CFile> pFile =
        GetFile(strPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe);
    if (!pFile)
    {
        ReportSaveLoadException(strPathName, &fe, true, AFX_IDP_INVALID_FILENAME);
        return false;
    }
    // Written in place, a file is never emptied: it keeps its old bytes
    // until the new ones are complete.
    if (const auto* pMirror = dynamic_cast<const CMirrorFile*>(pFile.get()))
        m_bSaveWroteTarget = pMirror->GetMirrorName().empty() && !pMirror->WritesInPlace();
    else
        m_bSaveWroteTarget = true;

    // The file is given away here, so m_bSaveWroteTarget had to be worked out from it beforehand.
    if (!SerializeFile(std::move(pFile), CArchive::store,
                       [&](const CException* pError) {
                           ReportSaveLoadException(strPathName, pError, true,
                                                   AFX_IDP_FAILED_TO_SAVE_DOC);
                       }))
        return false;

    // Reached only after archive and file have closed without an error; after a failure the
    // changes still count as unsaved.
    SetModifiedFlag(false);
    return true;
}

std::optional<std::string> CDocument::SaveCopy(const std::string& strPathName)
{
    std::optional<std::string> strFailure;
    CFileException fe;
    std::unique_ptr<CFile> pFile =
        GetFile(strPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe);
    if (!pFile)
        return GetSaveLoadMessage(strPathName, &fe, true, AFX_IDP_INVALID_FILENAME);
    // The result can be ignored: whenever it is false, the callback has run and filled strFailure.
    // The last argument turns the wait cursor off.
    SerializeFile(
        std::move(pFile), CArchive::store,
        [&](const CException* pError)
        { strFailure = GetSaveLoadMessage(strPathName, pError, true, AFX_IDP_FAILED_TO_SAVE_DOC); },
        false);
    return strFailure;
}

bool CDocument::SerializeFile(std::unique_ptr<CFile> pFile, UINT nMode,
                              const std::function<void(const CException*)>& fnReport,
                              bool bWaitCursor)
{
    try
    {
        {
            // The archive only borrows the file, so the inner scope ends it before the file is
            // closed or abandoned. bNoFlushOnDelete leaves the last flush to the Close below, so
            // an archive destroyed by an exception writes nothing more.
            CArchive ar(pFile.get(), nMode | CArchive::bNoFlushOnDelete);
            // Lives in the inner scope, so this wait cursor is gone before a handler calls
            // fnReport.
            std::optional<CWaitCursor> wait;
            if (bWaitCursor)
                wait.emplace();
            // An empty file is opened without being read.
            if (ar.IsStoring() || pFile->GetLength() != 0)
                Serialize(ar);
            // Closing explicitly lets an error in writing the last bytes be raised here, where it
            // is caught and reported.
            ar.Close();
        }
        // A failed close of a mirror file has already deleted its copy;
        // abandoning it then changes nothing.
        pFile->Close();
        return true;
    }
    catch (const CException& e)
    {
        // The file is let go before the report, so no message box waits with the file still open.
        ReleaseFile(std::move(pFile), AfxFileRelease::Abort);
        fnReport(&e);
    }
    catch (const std::bad_alloc&)
    {
        ReleaseFile(std::move(pFile), AfxFileRelease::Abort);
        // There is no CException to pass on; null makes GetSaveLoadMessage use its default string.
        fnReport(nullptr);
    }
    return false;
}

void CDocument::OnCloseDocument()
{
    // Destroying a frame destroys its view, which detaches itself; keep the
    // document alive until the end of this step.
    const bool bAutoDelete = m_bAutoDelete;
    // With the flag on, removing the last view would enter this method again through
    // OnChangedViewList and delete the document inside the loop.
    m_bAutoDelete = false;
    while (!m_viewList.empty())
    {
        // The front is fetched anew on each pass, because destroying one frame can take several
        // views off the list.
        CView* pView = m_viewList.front();
        CFrameWnd* pFrame = AfxWindowService().GetParentFrame(pView);
        if (pFrame != nullptr)
            AfxWindowService().DestroyWindow(pFrame);
        else
            AfxWindowService().DestroyWindow(pView);
        // A window that is already gone leaves its view listed; drop it.
        if (!m_viewList.empty() && m_viewList.front() == pView)
            RemoveView(pView);
    }
    m_bAutoDelete = bAutoDelete;

    // Comes after the windows are gone, so no listed view is left to draw from the emptied
    // document.
    DeleteContents();

    // A document without a template, or with m_bAutoDelete off, survives this call, and its owner
    // must delete it.
    if (m_bAutoDelete && m_pDocTemplate != nullptr)
    {
        // The template gives us up; we die at the end of this statement.
        std::unique_ptr<CDocument> pSelf = m_pDocTemplate->RemoveDocument(this);
        // No member may be used after this. If the template did not hold the document, pSelf is
        // null and nothing is deleted.
        pSelf.reset();
    }
}

bool CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    // Another frame showing this document keeps it open.
    for (CView* pView : m_viewList)
    {
        CFrameWnd* pViewFrame = AfxWindowService().GetParentFrame(pView);
        // Visibility is not tested, so a hidden frame also keeps the document open, although
        // UpdateFrameCounts would not number it.
        if (pViewFrame != nullptr && pViewFrame != pFrame)
            return true;
    }
    return SaveModified();
}

bool CDocument::SaveModified()
{
    // True means that the caller may go on, not that anything was saved.
    if (!IsModified() || m_bLoadIncomplete || m_bChangesSettled)
        return true;

    std::string strName = m_strPathName.empty() ? m_strTitle : AfxGetFileTitle(m_strPathName);
    if (strName.empty())
        strName = AfxLoadString(AFX_IDS_UNTITLED);
    const std::string strPrompt = AfxFormatString1(AfxLoadString(AFX_IDP_ASK_TO_SAVE), strName);
    switch (AfxMessageBox(strPrompt, MB_YESNOCANCEL))
    {
    case IDCANCEL:
        return false;
    case IDYES:
        // A failed save, or a Save As dialog that was cancelled, counts as a refusal, so the
        // caller does not go on to drop the changes.
        return DoFileSave();
    case IDNO:
    default:
        return true;
    }
}

bool CDocument::DoSave(const std::optional<std::string>& strPathName, bool bReplace)
{
    // An empty name is treated like none and leads to the dialog, which starts from the current
    // path.
    const bool bFromDialog = !strPathName || strPathName->empty();
    std::string strNewName = bFromDialog ? m_strPathName : *strPathName;
    if (bFromDialog)
    {
        if (bReplace && strNewName.empty())
        {
            // The title, cut before anything that cannot stand in a file name.
            strNewName = m_strTitle;
            const std::size_t nBad = strNewName.find_first_of(":/\\");
            // "Plan 3/4" has its first bad character at 6 and becomes "Plan 3".
            if (nBad != std::string::npos)
                strNewName.erase(nBad);
            std::string strExt;
            if (m_pDocTemplate != nullptr &&
                m_pDocTemplate->GetDocString(strExt, CDocTemplate::filterExt) && !strExt.empty())
                strNewName += strExt;
        }
        CDocHost* pHost = AfxGetDocHost();
        // Used when there is no host or the host has no manager. The reference below may bind to
        // it, so it must live as long as the dialog call.
        CDocManager localManager;
        CDocManager& manager = pHost != nullptr && pHost->GetDocManager() != nullptr
                                   ? *pHost->GetDocManager()
                                   : localManager;
        // strNewName goes in as the suggestion and comes back as the chosen name; on false the
        // save ends without a message from here.
        if (!manager.DoPromptFileName(strNewName, AFX_IDS_SAVEFILE, 0, false, m_pDocTemplate))
            return false;
    }

    // Tested before the file system is touched; otherwise SetPathName could reject the length
    // after the file had been written.
    if (AfxIsPathTooLong(strNewName))
    {
        const CFileException fe(CFileException::badPath, -1, strNewName);
        ReportSaveLoadException(strNewName, &fe, true, AFX_IDP_INVALID_FILENAME);
        return false;
    }

    // Must be taken before the save, since afterwards nobody can tell whether the file was there
    // already.
    const TargetState before = ProbeTarget(strNewName);
    CWaitCursor wait;
    if (!OnSaveDocument(strNewName))
    {
        // A name handed in by the caller, such as the document's own path from DoFileSave, is not
        // cleaned up: that file may be the user's only copy.
        if (bFromDialog)
        {
            // Leave no partly written file behind, but never touch a file
            // that this attempt did not write.
            const TargetState after = ProbeTarget(strNewName);
            const bool bCreated = !before.bExisted && after.bExisted;
            // An existing file is removed only when the save wrote to the target itself and the
            // name still leads to the same file. If the inode was 812 before and is 907 now,
            // another file has taken the name and stays.
            const bool bEmptied = before.bExisted && after.bExisted && m_bSaveWroteTarget &&
                                  before.nDevice == after.nDevice && before.nInode == after.nInode;
            if (const std::string strWritten = WrittenFileOf(strNewName);
                (bCreated || bEmptied) && !strWritten.empty())
                AfxGetOsCalls().Unlink(strWritten.c_str()); // a failure is ignored
        }
        return false;
    }

    // Without bReplace the document keeps its old path and title.
    if (bReplace)
        SetPathName(strNewName);
    return true;
}

bool CDocument::DoFileSave()
{
    CFileStatus status;
    // The order matters: status is read only after GetStatus has filled it.
    if (m_strPathName.empty() || !CFile::GetStatus(m_strPathName, status) ||
        (status.m_attribute & CFile::readOnly) != 0)
        return DoSave(std::nullopt);
    return DoSave(m_strPathName);
}

void CDocument::ReportSaveLoadException(const std::string& strPathName, const CException* pError,
                                        bool bSaving, UINT nIDPDefault)
{
    AfxMessageBox(GetSaveLoadMessage(strPathName, pError, bSaving, nIDPDefault),
                  MB_ICONEXCLAMATION | MB_OK);
}

std::string CDocument::GetSaveLoadMessage(const std::string& strPathName, const CException* pError,
                                          bool bSaving, UINT nIDPDefault)
{
    UINT nIDP = bSaving ? AFX_IDP_FAILED_TO_SAVE_DOC : AFX_IDP_FAILED_TO_OPEN_DOC;
    // bSaving has a say only when nIDPDefault is 0.
    if (nIDPDefault != 0)
        nIDP = nIDPDefault;
    std::string strPrompt;

    if (pError != nullptr)
    {
        if (const auto* pArchiveError = dynamic_cast<const CArchiveException*>(pError))
        {
            switch (pArchiveError->m_cause)
            {
            case CArchiveException::endOfFile:
            case CArchiveException::badIndex:
            case CArchiveException::badClass:
            case CArchiveException::badSchema:
                // A format cause overrides nIDPDefault; other archive causes keep it.
                nIDP = AFX_IDP_FAILED_INVALID_FORMAT;
                break;
            default:
                break;
            }
        }
        else if (const auto* pFileError = dynamic_cast<const CFileException*>(pError))
        {
            // The caller's error is const, so the path is filled into a copy.
            CFileException fe(*pFileError);
            if (fe.m_strFileName.empty())
                fe.m_strFileName = strPathName;
            // An emptied prompt leads to the general message below.
            if (!fe.GetErrorMessage(strPrompt))
                strPrompt.clear();
        }
    }

    if (strPrompt.empty())
    {
        const std::string strTitle = AfxGetFileTitle(strPathName);
        strPrompt = AfxFormatString1(AfxLoadString(nIDP), strTitle);
    }
    return strPrompt;
}

std::unique_ptr<CFile> CDocument::GetFile(const std::string& strFileName, UINT nOpenFlags,
                                          CFileException* pError)
{
    // OnSaveDocument looks for this class. If an override returns another kind of file, the save
    // counts as writing the target directly.
    auto pFile = std::make_unique<CMirrorFile>();
    if (!pFile->Open(strFileName, nOpenFlags, pError))
        return nullptr;
    return pFile;
}

void CDocument::ReleaseFile(std::unique_ptr<CFile> pFile, AfxFileRelease eRelease)
{
    // The file object is destroyed on return in both cases, even when Close raises an error.
    VERIFY(pFile != nullptr);
    if (eRelease == AfxFileRelease::Abort)
        pFile->Abort();
    else
        pFile->Close();
}

void CDocument::OnFileSave()
{
    // The result is not needed, as a failure has been reported on the way.
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    // Passing no name brings up the dialog even when the document has a path.
    DoSave(std::nullopt);
}

void CDocument::OnFileClose()
{
    // OnCloseDocument does not ask, so the question must come first.
    if (!SaveModified())
        return;
    OnCloseDocument(); // may delete this document
}

bool CDocument::OnCmdMsg(UINT nID, UINT nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return true;
    // Without a template the command is returned as not handled.
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

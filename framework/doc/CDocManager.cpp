#include "framework/doc/CDocManager.h"

#include "framework/core/AfxRes.h"
#include "framework/core/AfxVerify.h"
#include "framework/core/CUserInterface.h"
#include "framework/doc/CDocHost.h"
#include "framework/doc/CDocTemplate.h"
#include "framework/doc/CDocument.h"
#include "framework/doc/CWindowService.h"
#include "framework/file/AfxFollowLinks.h"
#include "framework/file/AfxPath.h"
#include "framework/resource/AfxResource.h"

#include <optional>

CDocManager::CDocManager() = default;

// Defined where CDocTemplate is complete, as deleting a template through unique_ptr requires.
CDocManager::~CDocManager() = default;

void CDocManager::AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate)
{
    // A null template is ignored, so the loops below can use each entry without a test.
    if (pTemplate)
        m_templateList.push_back(std::move(pTemplate));
}

void CDocManager::OnFileNew()
{
    if (m_templateList.empty())
    {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    // With more templates a choice of type would be offered; a program here has one.
    m_templateList.front()->OpenDocumentFile(std::nullopt);
}

void CDocManager::OnFileOpen()
{
    std::string strNewName;
    if (!DoPromptFileName(strNewName, AFX_IDS_OPENFILE, 0, true, nullptr))
        return;
    // The host's version comes first so that the application's own Open handling runs.
    if (CDocHost* pHost = AfxGetDocHost())
        pHost->OpenDocumentFile(strNewName);
    else
        OpenDocumentFile(strNewName);
}

bool CDocManager::DoPromptFileName(std::string& rFileName, UINT nIDSTitle, UINT /*lFlags*/,
                                   bool bOpenFileDialog, CDocTemplate* /*pTemplate*/)
{
    CUserInterface* pUserInterface = AfxGetUserInterface();
    if (pUserInterface == nullptr) // a run without windows: nobody to ask
        return false;
    CFileDialogRequest request;
    request.eKind =
        bOpenFileDialog ? CFileDialogRequest::Kind::Open : CFileDialogRequest::Kind::SaveAs;
    request.strTitle = AfxLoadString(nIDSTitle);
    request.strFilterName = AfxLoadString(AFX_IDS_ALLFILTER);
    request.strFileName = rFileName;
    if (!pUserInterface->PromptFileName(request))
        return false;
    rFileName = request.strFileName;
    return true;
}

CDocument* CDocManager::OpenDocumentFile(const std::string& strFileName)
{
    m_bReplaceRefused = false;
    // A name that is too long is not cut here: the open step refuses it
    // with a message.
    const std::string strName = AfxUnquoteName(strFileName);
    std::string strPathName;
    if (strName.empty() || !AfxFullPath(strPathName, strName))
        return nullptr;

    // Once the main window exists, a shortcut opens the file it leads to.
    CDocHost* pHost = AfxGetDocHost();
    if (pHost != nullptr && pHost->m_pMainWnd != nullptr)
    {
        // One that cannot be followed, or whose file has too long a name,
        // is opened as named: the open says what is wrong with it.
        const CLinkEnd end = AfxFollowLinks(strPathName);
        if (end.bFollowed && !AfxIsPathTooLong(end.strPath))
            strPathName = end.strPath;
    }

    CDocTemplate* pBestTemplate = nullptr;
    CDocument* pOpenDocument = nullptr;
    CDocTemplate::Confidence eBestMatch = CDocTemplate::noAttempt;
    for (const auto& pTemplate : m_templateList)
    {
        CDocument* pMatch = nullptr;
        const CDocTemplate::Confidence eMatch = pTemplate->MatchDocType(strPathName, pMatch);
        if (eMatch > eBestMatch)
        {
            eBestMatch = eMatch;
            pBestTemplate = pTemplate.get();
        }
        if (eMatch == CDocTemplate::yesAlreadyOpen)
        {
            pOpenDocument = pMatch;
            break;
        }
    }

    if (pOpenDocument != nullptr)
    {
        // Nothing is read again; the frame only comes to the front.
        CFrameWnd* pFrame = nullptr;
        for (CView* pView : pOpenDocument->GetViews())
        {
            if ((pFrame = AfxWindowService().GetParentFrame(pView)) != nullptr)
                break;
        }
        if (pFrame != nullptr)
            AfxWindowService().ActivateFrame(pFrame);
        // The main window is always a frame.
        if (pHost != nullptr && pHost->m_pMainWnd != nullptr)
        {
            CFrameWnd* pMainFrame = AfxWindowService().GetFrame(pHost->m_pMainWnd);
            VERIFY(pMainFrame != nullptr);
            if (pMainFrame != pFrame)
                AfxWindowService().ActivateFrame(pMainFrame);
        }
        return pOpenDocument;
    }

    if (pBestTemplate == nullptr)
    {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
        return nullptr;
    }
    CDocument* pDocument = pBestTemplate->OpenDocumentFile(strPathName);
    m_bReplaceRefused = pBestTemplate->WasReplaceRefused();
    return pDocument;
}

bool CDocManager::SaveAllModified()
{
    for (const auto& pTemplate : m_templateList)
    {
        // The first refusal ends the loop, so later templates are not asked, while earlier ones
        // have already done their saving.
        if (!pTemplate->SaveAllModified())
            return false;
    }
    return true;
}

void CDocManager::CloseAllDocuments(bool bEndSession)
{
    for (const auto& pTemplate : m_templateList)
        pTemplate->CloseAllDocuments(bEndSession);
}

int CDocManager::GetOpenDocumentCount() const
{
    int nCount = 0;
    // Counts documents, not templates: two templates with 1 and 2 open documents give 3.
    for (const auto& pTemplate : m_templateList)
        nCount += static_cast<int>(pTemplate->GetDocuments().size());
    return nCount;
}

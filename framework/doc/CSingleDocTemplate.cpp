#include "framework/doc/CSingleDocTemplate.h"

#include "framework/core/AfxRes.h"
#include "framework/doc/CDocHost.h"
#include "framework/doc/CDocument.h"
#include "framework/doc/CWaitCursor.h"
#include "framework/doc/CWindowService.h"
#include "framework/resource/AfxResource.h"

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                       const CRuntimeClass* pFrameClass,
                                       const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // A document still held at exit has no frame left; it goes with us.
    if (m_pOnlyDoc)
        LinkDocument(m_pOnlyDoc.get(), nullptr);
}

void CSingleDocTemplate::AddDocument(std::unique_ptr<CDocument> pDoc)
{
    LinkDocument(pDoc.get(), this);
    m_pOnlyDoc = std::move(pDoc);
}

std::unique_ptr<CDocument> CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    if (pDoc == nullptr || pDoc != m_pOnlyDoc.get())
        return nullptr;
    LinkDocument(pDoc, nullptr);
    return std::move(m_pOnlyDoc);
}

std::vector<CDocument*> CSingleDocTemplate::GetDocuments() const
{
    if (m_pOnlyDoc)
        return {m_pOnlyDoc.get()};
    return {};
}

namespace
{
// The frame that shows the document: its first view's.
CFrameWnd* FrameOfDocument(CDocument* pDocument)
{
    for (CView* pView : pDocument->GetViews())
    {
        if (CFrameWnd* pFrame = AfxWindowService().GetParentFrame(pView))
            return pFrame;
    }
    return nullptr;
}
} // namespace

void CSingleDocTemplate::DestroyCreatedFrame(CFrameWnd* pFrame, CDocument* pDocument)
{
    // Destroying the frame destroys its view, and the document closes when
    // its last view goes; one that had no view yet is dropped here.
    AfxWindowService().DestroyWindow(pFrame);
    if (m_pOnlyDoc && m_pOnlyDoc.get() == pDocument)
        RemoveDocument(pDocument);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const std::optional<std::string>& strPathName,
                                                bool bMakeVisible)
{
    CDocument* pDocument = nullptr;
    CFrameWnd* pFrame = nullptr;
    bool bCreated = false;
    m_bReplaceRefused = false;

    if (m_pOnlyDoc)
    {
        pDocument = m_pOnlyDoc.get();
        if (!pDocument->SaveModified())
        {
            m_bReplaceRefused = true;
            return nullptr;
        }
        pFrame = FrameOfDocument(pDocument);
    }
    else
    {
        pDocument = CreateNewDocument();
        bCreated = true;
    }
    if (pDocument == nullptr)
    {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }

    if (pFrame == nullptr)
    {
        // A view destroyed while the frame is being made must not take the
        // document with it.
        const bool bAutoDelete = pDocument->m_bAutoDelete;
        pDocument->m_bAutoDelete = false;
        pFrame = CreateNewFrame(pDocument, nullptr);
        pDocument->m_bAutoDelete = bAutoDelete;
        if (pFrame == nullptr)
        {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            if (bCreated)
                RemoveDocument(pDocument);
            return nullptr;
        }
    }

    if (!strPathName)
    {
        SetDefaultTitle(pDocument);
        if (!bMakeVisible)
            pDocument->m_bEmbedded = true;
        if (!pDocument->OnNewDocument())
        {
            if (bCreated)
                DestroyCreatedFrame(pFrame, pDocument);
            return nullptr;
        }
    }
    else
    {
        CWaitCursor wait;
        const bool bWasModified = pDocument->IsModified();
        pDocument->SetModifiedFlag(false);
        if (!pDocument->OnOpenDocument(*strPathName))
        {
            if (bCreated)
                DestroyCreatedFrame(pFrame, pDocument);
            else if (!pDocument->IsModified())
                pDocument->SetModifiedFlag(bWasModified); // the file did not even open
            else
            {
                // The load had begun: what it left is no document.
                SetDefaultTitle(pDocument);
                pDocument->OnNewDocument();
                pDocument->m_bLoadIncomplete = false;
            }
            return nullptr;
        }
        pDocument->SetPathName(*strPathName);
    }

    CDocHost* pHost = AfxGetDocHost();
    if (bCreated && pHost != nullptr && pHost->m_pMainWnd == nullptr)
        pHost->m_pMainWnd = AfxWindowService().GetWnd(pFrame);
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    std::string strDocName;
    if (!GetDocString(strDocName, docName) || strDocName.empty())
        strDocName = AfxLoadString(AFX_IDS_UNTITLED);
    pDocument->SetTitle(strDocName);
}

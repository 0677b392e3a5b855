/*
 * Keeps at most one document and runs both New and Open through it. OpenDocumentFile obtains the
 * document to fill, held or new, finds or makes its frame, fills the document from a file or as an
 * empty one, and then has the frame updated. The bCreated flag set by DocumentToFill travels
 * through the later steps and decides whether a failure tears down what this call made or leaves
 * the held document in place.
 */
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
    // Linking comes first because the move on the next line leaves pDoc null.
    LinkDocument(pDoc.get(), this);
    m_pOnlyDoc = std::move(pDoc);
}

// Ownership passes to the caller, so ignoring the result destroys the document, which is how
// CreateFrameFor and DestroyCreatedFrame drop it. A null pointer or a document not held here
// yields null and changes nothing.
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
    // A view without a parent frame is passed over for the next one. A null result makes
    // OpenDocumentFile create a frame for the held document.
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
    // Compares addresses without dereferencing pDocument, which may already be gone along with its
    // last view.
    if (m_pOnlyDoc && m_pOnlyDoc.get() == pDocument)
        RemoveDocument(pDocument);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const std::optional<std::string>& strPathName,
                                                bool bMakeVisible)
{
    m_bReplaceRefused = false;
    bool bCreated = false;
    CDocument* pDocument = DocumentToFill(bCreated);
    // Tested before the null check: a refusal also returns null, but must not bring up the
    // creation error message.
    if (m_bReplaceRefused)
        return nullptr;
    if (pDocument == nullptr)
    {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    CFrameWnd* pFrame = bCreated ? nullptr : FrameOfDocument(pDocument);
    if (pFrame == nullptr)
        pFrame = CreateFrameFor(pDocument, bCreated);
    if (pFrame == nullptr)
        return nullptr;
    const bool bFilled = strPathName ? FillFromFile(pDocument, pFrame, bCreated, *strPathName)
                                     : FillNew(pDocument, pFrame, bCreated, bMakeVisible);
    if (!bFilled)
        return nullptr;

    CDocHost* pHost = AfxGetDocHost();
    // Only a call that made the document can supply the main window, and one already set is kept.
    if (bCreated && pHost != nullptr && pHost->m_pMainWnd == nullptr)
        pHost->m_pMainWnd = AfxWindowService().GetWnd(pFrame);
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

CDocument* CSingleDocTemplate::DocumentToFill(bool& bCreated)
{
    if (m_pOnlyDoc)
    {
        CDocument* pDocument = m_pOnlyDoc.get();
        if (!pDocument->SaveModified())
        {
            m_bReplaceRefused = true;
            return nullptr;
        }
        return pDocument;
    }
    // bCreated is written on this path alone, so the caller must start it at false.
    bCreated = true;
    return CreateNewDocument();
}

CFrameWnd* CSingleDocTemplate::CreateFrameFor(CDocument* pDocument, bool bCreated)
{
    // A view destroyed while the frame is being made must not take the
    // document with it.
    const bool bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = false;
    CFrameWnd* pFrame = CreateNewFrame(pDocument, nullptr);
    // Put back before the result is examined, so the document regains its earlier setting whether
    // or not the frame was made.
    pDocument->m_bAutoDelete = bAutoDelete;
    if (pFrame == nullptr)
    {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        if (bCreated)
            RemoveDocument(pDocument);
    }
    return pFrame;
}

bool CSingleDocTemplate::FillNew(CDocument* pDocument, CFrameWnd* pFrame, bool bCreated,
                                 bool bMakeVisible)
{
    SetDefaultTitle(pDocument);
    // Set before OnNewDocument, which can therefore already see it.
    if (!bMakeVisible)
        pDocument->m_bEmbedded = true;
    if (!pDocument->OnNewDocument())
    {
        if (bCreated)
            DestroyCreatedFrame(pFrame, pDocument);
        return false;
    }
    return true;
}

bool CSingleDocTemplate::FillFromFile(CDocument* pDocument, CFrameWnd* pFrame, bool bCreated,
                                      const std::string& strPathName)
{
    CWaitCursor wait;
    const bool bWasModified = pDocument->IsModified();
    // Clearing the flag turns it into a probe for the failure branch. A modified document whose
    // file cannot be opened goes from true to false and, still false after the failure, back to
    // true. A flag found true after the failure was set during the load, so the old contents can't
    // be relied on and the document is reset.
    pDocument->SetModifiedFlag(false);
    if (!pDocument->OnOpenDocument(strPathName))
    {
        if (bCreated)
            DestroyCreatedFrame(pFrame, pDocument);
        else if (!pDocument->IsModified())
            pDocument->SetModifiedFlag(bWasModified); // the file did not even open
        else
        {
            // The load had begun: what it left is no document.
            SetDefaultTitle(pDocument);
            // The reset does not turn the call into a success: false is still returned, because
            // the requested file was not loaded.
            pDocument->OnNewDocument();
            pDocument->m_bLoadIncomplete = false;
        }
        return false;
    }
    pDocument->SetPathName(strPathName);
    return true;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    std::string strDocName;
    if (!GetDocString(strDocName, docName) || strDocName.empty())
        strDocName = AfxLoadString(AFX_IDS_UNTITLED);
    pDocument->SetTitle(strDocName);
}

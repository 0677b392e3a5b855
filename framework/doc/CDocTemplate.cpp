/*
 * Ties a document class, a frame class and a view class to one resource number, and makes
 * documents and frames from them at run time. The constructor reads the template string, and
 * GetDocString cuts single fields out of it, which MatchDocType uses for its extension test. The
 * list of documents is kept by a derived class and reached here through AddDocument and
 * GetDocuments. CreateNewFrame needs a document that already exists, and InitialUpdateFrame needs
 * the frame that it returned.
 */
#include "framework/doc/CDocTemplate.h"

#include "framework/core/AfxVerify.h"
#include "framework/doc/CCreateContext.h"
#include "framework/doc/CDocument.h"
#include "framework/doc/CWindowService.h"
#include "framework/file/AfxPath.h"
#include "framework/resource/AfxResource.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocTemplate, CCmdTarget)
END_MESSAGE_MAP()

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                           const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass)
{
    // A virtual call in a constructor runs this class's LoadTemplate, not an override in a derived
    // class.
    LoadTemplate();
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate()
{
    m_strDocStrings = AfxLoadString(m_nIDResource);
}

bool CDocTemplate::GetDocString(std::string& rString, DocStringIndex nIndex) const
{
    rString.clear();
    std::size_t nStart = 0;
    // Each pass steps over one newline. For "App\nDoc\nNew" and index 1 the newline at 3 is
    // passed, so nStart is 4; the next newline is at 7 and the field is "Doc".
    for (int i = 0; i < nIndex; ++i)
    {
        const std::size_t nNewline = m_strDocStrings.find('\n', nStart);
        if (nNewline == std::string::npos)
            return false;
        nStart = nNewline + 1;
    }
    const std::size_t nEnd = m_strDocStrings.find('\n', nStart);
    // The last field has no newline after it and runs to the end. An empty field still gives true,
    // so a caller that needs text must test rString too.
    rString = m_strDocStrings.substr(nStart,
                                     nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
    return true;
}

void CDocTemplate::LinkDocument(CDocument* pDoc, CDocTemplate* pTemplate)
{
    // CDocument makes this class its friend, and friendship is not inherited; derived templates
    // set the link through this function.
    pDoc->m_pDocTemplate = pTemplate;
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(const std::string& strPathName,
                                                    CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    for (CDocument* pDoc : GetDocuments())
    {
        if (AfxComparePath(pDoc->GetPathName(), strPathName))
        {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }

    // Extensions are listed as ".ext" and separated by ";".
    std::string strFilterExt;
    if (GetDocString(strFilterExt, filterExt) && !strFilterExt.empty())
    {
        std::size_t nStart = 0;
        // With ".pts;.ptx" the passes start at 0 and 5, and the next start, 10, lies past the size
        // of 9. After a trailing ";" one more pass yields an empty extension, which is skipped.
        while (nStart <= strFilterExt.size())
        {
            std::size_t nEnd = strFilterExt.find(';', nStart);
            if (nEnd == std::string::npos)
                nEnd = strFilterExt.size();
            const std::string strExt = strFilterExt.substr(nStart, nEnd - nStart);
            const std::size_t nSlash = strPathName.find_last_of('/');
            const std::size_t nDot = strPathName.find_last_of('.');
            if (!strExt.empty() && nDot != std::string::npos &&
                (nSlash == std::string::npos || nDot > nSlash) &&
                strPathName.compare(nDot, std::string::npos, strExt) == 0)
                return yesAttemptNative;
            nStart = nEnd + 1;
        }
    }
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    // A template whose document class makes no CDocument is a fault of the program.
    VERIFY(m_pDocClass != nullptr);
    std::unique_ptr<CObject> pObject = m_pDocClass->CreateObject();
    CDocument* pResult = AfxDynamicDowncast<CDocument>(pObject.get());
    VERIFY(pResult != nullptr);
    // pObject owns the object until the cast is checked; without the release it would be deleted
    // twice.
    pObject.release();
    auto pDocument = std::unique_ptr<CDocument>(pResult);
    AddDocument(std::move(pDocument));
    return pResult;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // A template whose frame class makes no object is a fault of the program;
    // LoadFrame checks that the object is a frame.
    VERIFY(m_pFrameClass != nullptr);
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;

    std::unique_ptr<CObject> pObject = m_pFrameClass->CreateObject();
    VERIFY(pObject != nullptr);
    // From here on the frame deletes itself when its window is destroyed,
    // also when loading it fails.
    return AfxWindowService().LoadFrame(std::move(pObject), m_nIDResource, context);
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, bool bMakeVisible)
{
    AfxWindowService().InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
}

bool CDocTemplate::SaveAllModified()
{
    for (CDocument* pDoc : GetDocuments())
    {
        // The first refusal ends the round; documents asked before it may already have been saved.
        if (!pDoc->SaveModified())
            return false;
    }
    return true;
}

// Nothing is asked here, so SaveAllModified must come first if the user is to have a choice.
void CDocTemplate::CloseAllDocuments(bool /*bEndSession*/)
{
    // Closing a document deletes it; work on a copy of the list.
    for (CDocument* pDoc : GetDocuments())
        pDoc->OnCloseDocument();
}

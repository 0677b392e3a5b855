#pragma once

#include "framework/doc/CDocTemplate.h"

#include <memory>

// The template of a program with one document at a time: the document is
// made once, with its frame, and every later New and Open reuses both.
class CSingleDocTemplate : public CDocTemplate
{
    DECLARE_DYNAMIC(CSingleDocTemplate)

public:
    CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                       const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass);
    ~CSingleDocTemplate() override;

    void AddDocument(std::unique_ptr<CDocument> pDoc) override;
    std::unique_ptr<CDocument> RemoveDocument(CDocument* pDoc) override;
    std::vector<CDocument*> GetDocuments() const override;

    // New (no path) or Open: asks the document whether it may be replaced;
    // makes document and frame the first time ("Failed to create empty
    // document." when that fails); loads the file. A failed load destroys a
    // frame made by this call, restores the modified flag when the file did
    // not even open, and otherwise resets the document to an untitled one.
    CDocument* OpenDocumentFile(const std::optional<std::string>& strPathName,
                                bool bMakeVisible = true) override;
    void SetDefaultTitle(CDocument* pDocument) override;

protected:
    // Undoes a first New or Open that failed after making the frame.
    void DestroyCreatedFrame(CFrameWnd* pFrame, CDocument* pDocument);

    std::unique_ptr<CDocument> m_pOnlyDoc;
};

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
    // The document that New or Open fills: the one there is, once it may be
    // replaced (else null, with m_bReplaceRefused), or a new one (bCreated;
    // null when it cannot be made).
    CDocument* DocumentToFill(bool& bCreated);
    // A frame for the document; null, reported, when it cannot be made,
    // and a document made by this call (bCreated) is then dropped.
    CFrameWnd* CreateFrameFor(CDocument* pDocument, bool bCreated);
    // The New and the Open steps; on failure they undo what this call made
    // (bCreated) and return false.
    bool FillNew(CDocument* pDocument, CFrameWnd* pFrame, bool bCreated, bool bMakeVisible);
    bool FillFromFile(CDocument* pDocument, CFrameWnd* pFrame, bool bCreated,
                      const std::string& strPathName);
    // Undoes a first New or Open that failed after making the frame.
    void DestroyCreatedFrame(CFrameWnd* pFrame, CDocument* pDocument);

    std::unique_ptr<CDocument> m_pOnlyDoc;
};

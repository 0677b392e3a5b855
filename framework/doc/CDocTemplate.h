#pragma once

#include "framework/core/AfxMsgMap.h"
#include "framework/core/AfxTypes.h"
#include "framework/core/CCmdTarget.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct CRuntimeClass;
class CDocument;
class CFrameWnd;

// A document type: the run-time classes of its document, frame and view,
// resource number nIDResource (menu, icons and the template string), and the
// documents it holds. It creates documents and their frames.
//
// The template string (string nIDResource) has seven fields separated by
// "\n", named by DocStringIndex.
class CDocTemplate : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocTemplate)

public:
    enum DocStringIndex
    {
        windowTitle,     // the application part of the main window's title
        docName,         // default document name; empty: "Untitled"
        fileNewName,     // the type's name in a choice of types for New
        filterName,      // file-dialog filter text for the type
        filterExt,       // default extension, such as ".pts"
        regFileTypeId,   // the shell's identifier of the type
        regFileTypeName, // the shell's name of the type
    };

    // How well a file fits a template, worst first.
    enum Confidence
    {
        noAttempt,
        maybeAttemptForeign,
        maybeAttemptNative,
        yesAttemptForeign,
        yesAttemptNative,
        yesAlreadyOpen,
    };

protected:
    // Loads the template string.
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);

public:
    ~CDocTemplate() override;

    // Loads the template string (string m_nIDResource).
    virtual void LoadTemplate();

    // Field nIndex of the template string; false, with rString empty, when
    // the string has fewer fields.
    virtual bool GetDocString(std::string& rString, DocStringIndex nIndex) const;

    // Documents. The template owns them.
    virtual void AddDocument(std::unique_ptr<CDocument> pDoc) = 0;
    // Gives up the document, which the caller then owns; null when the
    // template does not hold it.
    virtual std::unique_ptr<CDocument> RemoveDocument(CDocument* pDoc) = 0;
    virtual std::vector<CDocument*> GetDocuments() const = 0;

    // yesAlreadyOpen with rpDocMatch set when a document of this template has
    // that path (AfxComparePath); otherwise a rating by the extension.
    virtual Confidence MatchDocType(const std::string& strPathName, CDocument*& rpDocMatch);

    // A new document of the document class, added to this template; null when
    // it cannot be made.
    virtual CDocument* CreateNewDocument();
    // A new frame with its view for pDoc (WS_OVERLAPPEDWINDOW |
    // FWS_ADDTOTITLE, resource m_nIDResource); null when it cannot be made.
    // The frame deletes itself when its window is destroyed.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    // The initial update of the views, then the frame activated.
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, bool bMakeVisible = true);

    // With no path: a new document (New). With a path: that file opened.
    // The document, or null when nothing came of it.
    virtual CDocument* OpenDocumentFile(const std::optional<std::string>& strPathName,
                                        bool bMakeVisible = true) = 0;
    // Whether the last OpenDocumentFile came to nothing because the document
    // it would replace was kept (Cancel at "Save changes to %1?", or a save
    // that failed), not because of the file.
    bool WasReplaceRefused() const { return m_bReplaceRefused; }
    // Gives a new document its title: the docName field, else "Untitled".
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;

    // Whether every document may be closed (asks about modified ones).
    virtual bool SaveAllModified();
    // Closes every document with its frames.
    virtual void CloseAllDocuments(bool bEndSession);

protected:
    // Sets the document's link to its template (null: none).
    static void LinkDocument(CDocument* pDoc, CDocTemplate* pTemplate);

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    std::string m_strDocStrings; // the template string
    bool m_bReplaceRefused = false;

    DECLARE_MESSAGE_MAP()
};

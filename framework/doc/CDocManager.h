#pragma once

#include "framework/core/AfxTypes.h"

#include <memory>
#include <string>
#include <vector>

class CDocTemplate;
class CDocument;

// The application's document templates and what spans them: New, Open, the
// file dialogs, closing every document.
class CDocManager
{
public:
    CDocManager();
    virtual ~CDocManager();

    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;

    virtual void AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetTemplates() const
    {
        return m_templateList;
    }

    // New with the first template.
    virtual void OnFileNew();
    // The Open dialog, then the chosen file opened.
    virtual void OnFileOpen();

    // Shows the Open (bOpenFileDialog) or the Save As dialog, titled with
    // string nIDSTitle, with the one filter "All Files (*.*)" and rFileName as
    // the initial name. True when a file was chosen; rFileName then holds it.
    // lFlags and pTemplate are kept for callers written for more filters.
    virtual bool DoPromptFileName(std::string& rFileName, UINT nIDSTitle, UINT lFlags,
                                  bool bOpenFileDialog, CDocTemplate* pTemplate);

    // The open operation: quotes and length cut, the full path, a symbolic
    // link followed when the main window exists, the document that has the
    // file already activated, else the best template's open. The document,
    // or null.
    virtual CDocument* OpenDocumentFile(const std::string& strFileName);
    // Whether the last OpenDocumentFile opened nothing because the user kept
    // the document it would have replaced; the file is not to blame.
    bool WasReplaceRefused() const { return m_bReplaceRefused; }

    virtual bool SaveAllModified();
    virtual void CloseAllDocuments(bool bEndSession);
    virtual int GetOpenDocumentCount() const;

protected:
    std::vector<std::unique_ptr<CDocTemplate>> m_templateList;
    bool m_bReplaceRefused = false;
};

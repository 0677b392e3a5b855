#pragma once

#include "framework/core/AfxMsgMap.h"
#include "framework/core/AfxTypes.h"
#include "framework/core/CCmdTarget.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDocTemplate;
class CException;
class CFile;
class CFileException;
class CFrameWnd;
class CView;

// How a document's file is let go after an open or a save.
enum class AfxFileRelease
{
    Close, // the step succeeded: close the file (a save's copy replaces the target)
    Abort, // the step failed: close without raising anything, deleting a save's copy
};

// A document: the data that the program stores in a file, with the title,
// the path name and the modified flag that the framework keeps for it.
//
// Its template owns it. Its views refer to it and attach themselves while they
// exist; when the last one goes (its frame was destroyed), the document
// closes and deletes itself. It takes Save, Save As and Close.
class CDocument : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument() = default;
    ~CDocument() override;

    const std::string& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const std::string& strTitle);
    // The full path of the file last loaded or saved; empty for a new
    // document.
    const std::string& GetPathName() const { return m_strPathName; }

    virtual bool IsModified() const { return m_bModified; }
    // A change (bModified) also ends what SettleChanges said of the last one.
    virtual void SetModifiedFlag(bool bModified = true);
    // Whether the document holds changes that an end without asking must
    // keep: modified, not half-loaded, and not settled since the last change.
    bool HasUnsettledChanges() const;
    // Marks the changes as dealt with for an end without asking: they are in
    // a recovery file, or the user chose at the end of the session not to
    // keep them. The next change clears the mark.
    void SettleChanges() { m_bChangesSettled = true; }

    // Drops the document's data; the base has none to drop.
    virtual void DeleteContents();
    // Makes the document a new one: its data dropped, no path, not
    // modified. True for success; the base never fails.
    virtual bool OnNewDocument();

    // Views and template.
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::vector<CView*>& GetViews() const { return m_viewList; }
    // A view came or went; without views left, the document closes.
    virtual void OnChangedViewList();
    // Numbers the document's frames and has each recompose its title.
    virtual void UpdateFrameCounts();

    // Naming after a load or save: the full path, the file's display title as
    // the title, and the path first in the recent-file list. Raises
    // CFileException badPath for a path too long for the system or one that
    // cannot be made full.
    virtual void SetPathName(const std::string& strPathName, bool bAddToMRU = true);

    // The open step: the file loaded through Serialize (a zero-length file is
    // not read). False after the failure was reported; a load that had begun
    // leaves the modified flag set.
    virtual bool OnOpenDocument(const std::string& strPathName);
    // The save step: Serialize into the file through a mirror file. False
    // after the failure was reported.
    virtual bool OnSaveDocument(const std::string& strPathName);
    // Writes the document's data into strPathName as the save step does,
    // with no box, no wait cursor, and title, path and modified flag left
    // as they are (a copy kept for the user). Nothing on success, otherwise
    // the failure's message.
    std::optional<std::string> SaveCopy(const std::string& strPathName);
    // Destroys the frames that show the document, drops its data and, when
    // it deletes itself (m_bAutoDelete), leaves its template.
    virtual void OnCloseDocument();
    // Whether the frame may close: asks SaveModified when it is the last
    // frame of the document.
    virtual bool CanCloseFrame(CFrameWnd* pFrame);
    // Whether the document may be replaced or closed: a modified document asks
    // "Save changes to %1?" (Yes saves, Cancel refuses). A document whose load
    // failed part-way is dropped without a question: it is never written. So
    // are settled changes (SettleChanges): the end of the session that
    // settled them closes the windows, and must not ask again.
    virtual bool SaveModified();
    // Saves under strPathName, or, without one, under a name chosen in the
    // Save As dialog. With bReplace the name becomes the document's. True on
    // success. A failed save to a dialog-chosen name deletes the file when
    // the attempt created or emptied it; a file it did not write stays.
    virtual bool DoSave(const std::optional<std::string>& strPathName, bool bReplace = true);
    // Save: under the path name, or through Save As when there is none, the
    // file is gone, or it is read-only.
    virtual bool DoFileSave();

    // Shows the failure of a load or save: an archive error of a format
    // cause as "Unexpected file format.", a file error as its own message
    // (with the path when it names no file), anything else (pError null or
    // of another class) as string nIDPDefault.
    virtual void ReportSaveLoadException(const std::string& strPathName, const CException* pError,
                                         bool bSaving, UINT nIDPDefault);
    // The words of that message.
    static std::string GetSaveLoadMessage(const std::string& strPathName, const CException* pError,
                                          bool bSaving, UINT nIDPDefault);
    // Opens the document's file (a CMirrorFile); null with *pError filled on failure.
    virtual std::unique_ptr<CFile> GetFile(const std::string& strFileName, UINT nOpenFlags,
                                           CFileException* pError);
    // Closes (a failure of which is raised) or abandons the file.
    virtual void ReleaseFile(std::unique_ptr<CFile> pFile, AfxFileRelease eRelease);

    // Commands.
    void OnFileSave();
    void OnFileSaveAs();
    // Closes the document after SaveModified agreed.
    void OnFileClose();

    // Commands this document does not take go to its template.
    bool OnCmdMsg(UINT nID, UINT nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    bool m_bAutoDelete = true; // deletes itself when it closes
    bool m_bEmbedded = false;  // made invisibly, for another program
    // Set while a load that began has not completed: the content is partly
    // the file's and partly what was there before.
    bool m_bLoadIncomplete = false;

protected:
    std::string m_strTitle;
    std::string m_strPathName;
    bool m_bModified = false;
    bool m_bChangesSettled = false;

    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_viewList;
    // Set by OnSaveDocument when the file it opened was the target itself,
    // not a temporary copy: a failure then leaves the target written.
    bool m_bSaveWroteTarget = false;

    DECLARE_MESSAGE_MAP()

    friend class CDocTemplate;

private:
    // The archive step of a load or a save: Serialize through an archive of
    // nMode (an empty file is not read), then the archive and the file are
    // closed. On a failure the file is abandoned, fnReport is given the error
    // (null when memory ran out), and the result is false. bWaitCursor: the
    // wait cursor is shown meanwhile.
    bool SerializeFile(std::unique_ptr<CFile> pFile, UINT nMode,
                       const std::function<void(const CException*)>& fnReport,
                       bool bWaitCursor = true);
};

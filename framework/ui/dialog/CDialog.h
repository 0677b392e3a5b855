#pragma once

#include "framework/core/AfxMsgMap.h"
#include "framework/core/AfxTypes.h"
#include "framework/ui/window/CWnd.h"

#include <memory>

// A modal dialog box made from an extended dialog template of the program's
// resources: its caption, size and controls, in dialog units converted with
// the template font's average character size. While it runs, its owner (the
// given parent, else the main window) and every window the owner owns take no
// input; the box opens centred over the owner.
//
// The Enter key and the default button send IDOK, Esc and the close box send
// IDCANCEL; both are commands routed through the message map, where the base
// map sends them to OnOK and OnCancel.
class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)

public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the box until EndDialog; returns the value given to it (IDOK,
    // IDCANCEL), or -1 when the template is missing or cannot be decoded, in
    // which case nothing is shown.
    virtual INT_PTR DoModal();

    // Called once the controls exist, before the box is shown. True lets the
    // framework put the focus on the first tab-stop control.
    virtual bool OnInitDialog();

    // Ends the running box; DoModal returns nResult.
    void EndDialog(int nResult);

    UINT GetTemplateID() const { return m_nIDTemplate; }

protected:
    // IDOK: ends the box with IDOK (there is no dialog data to exchange).
    virtual void OnOK();
    // IDCANCEL: ends the box with IDCANCEL.
    virtual void OnCancel();

    DECLARE_MESSAGE_MAP()

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    struct CImpl;
    std::unique_ptr<CImpl> m_pImpl;
};

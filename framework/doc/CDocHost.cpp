/*
 * Shows message boxes through the document host, else through the user interface; with neither,
 * the answer is IDCANCEL even for an MB_OK box.
 */
#include "framework/doc/CDocHost.h"

#include "framework/core/AfxRes.h"
#include "framework/core/CUserInterface.h"
#include "framework/resource/AfxResource.h"

int AfxMessageBox(const std::string& strText, UINT nType)
{
    if (CDocHost* pHost = AfxGetDocHost())
        return pHost->DoMessageBox(strText, nType, 0);
    CUserInterface* pUserInterface = AfxGetUserInterface();
    return pUserInterface != nullptr ? pUserInterface->MessageBox(strText, std::string(), nType)
                                     : IDCANCEL;
}

int AfxMessageBox(UINT nIDPrompt, UINT nType)
{
    const std::string strText = AfxLoadString(nIDPrompt);
    // Asked here too, because the text overload would pass the host 0 instead of nIDPrompt.
    if (CDocHost* pHost = AfxGetDocHost())
        return pHost->DoMessageBox(strText, nType, nIDPrompt);
    return AfxMessageBox(strText, nType);
}

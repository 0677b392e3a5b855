#pragma once

#include "framework/app/CWinApp.h"

// The application: it gives its names (the short name "dolmi", the desktop
// entry's id, the point files' extension ".points"); start-up registers the
// one document template (the point document, the main frame and the point
// view under resource 128) and processes the command line; it shows the
// About box itself and leaves New and Open to the framework.
class CDolmiApp : public CWinApp
{
public:
    CDolmiApp();

    bool InitInstance() override;

    // ID_APP_ABOUT: the About box, modal.
    void OnAppAbout();

    DECLARE_MESSAGE_MAP()
};

// The application object, defined only in the program (src/app/theApp.cpp).
extern CDolmiApp theApp;

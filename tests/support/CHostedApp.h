#pragma once

#include "framework/core/CServiceInstall.h"
#include "framework/doc/CDocHost.h"

// An application object as a test makes it, installed as the documents' host
// for its lifetime, as the program's entry point installs the program's.
template <class TApp> class CHostedApp final : public TApp
{
public:
    using TApp::TApp;

private:
    CServiceInstall<CDocHost> m_installDocHost{*this};
};

#pragma once

#include "framework/core/CService.h"

// Puts service in force as CService<TService>::Get() for the lifetime of this
// object, and the one in force before back when it ends, so installations
// nest (a test's fixture inside the process-wide one). service must outlive
// the installation.
template <class TService> class CServiceInstall
{
public:
    explicit CServiceInstall(TService& service) : m_pPrevious(CService<TService>::s_pService)
    {
        CService<TService>::s_pService = &service;
    }
    ~CServiceInstall() { CService<TService>::s_pService = m_pPrevious; }

    CServiceInstall(const CServiceInstall&) = delete;
    CServiceInstall& operator=(const CServiceInstall&) = delete;

private:
    TService* m_pPrevious;
};

#pragma once

// A seam: an interface that a lower layer calls and that a higher layer, or a
// test, implements. Get() is the implementation in force, or null. Only
// CServiceInstall puts one in, and it is used in one visible place each: the
// entry point (AfxWinMain) and the tests' fixtures. No constructor and no
// static initialiser installs a service.
template <class TService> class CService
{
public:
    CService() = delete;

    static TService* Get() noexcept { return s_pService; }

private:
    template <class> friend class CServiceInstall;

    static inline TService* s_pService = nullptr;
};

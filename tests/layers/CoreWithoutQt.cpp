// Links every object of the window-free framework (whole archives, so an
// unresolved call into the window layer or Qt fails the link) and runs the
// part that needs no window: a document made, saved and loaded through its
// template, with no window service installed.
#include "framework/core/CRuntimeClass.h"
#include "framework/doc/CDocHost.h"
#include "framework/doc/CDocument.h"
#include "framework/doc/CWindowService.h"
#include "framework/file/CArchive.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
class CNumberDoc : public CDocument
{
    DECLARE_DYNCREATE(CNumberDoc)

public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_nValue;
        else
            ar >> m_nValue;
    }
    int m_nValue = 0;
};
IMPLEMENT_DYNCREATE(CNumberDoc, CDocument)

int Fail(const char* pszWhat)
{
    std::fprintf(stderr, "%s\n", pszWhat);
    return EXIT_FAILURE;
}
} // namespace

int main()
{
    if (AfxGetWindowService() != nullptr)
        return Fail("a window service is installed without a window layer");
    if (AfxGetDocHost() != nullptr)
        return Fail("a document host exists without an application");

    char szFolder[] = "/tmp/dolmi-layers-XXXXXX";
    if (mkdtemp(szFolder) == nullptr)
        return Fail("no scratch folder");
    const std::string strPath = std::string(szFolder) + "/number.pts";

    int nResult = EXIT_SUCCESS;
    {
        auto pObject = RUNTIME_CLASS(CNumberDoc)->CreateObject();
        auto* pDoc = AfxDynamicDowncast<CNumberDoc>(pObject.get());
        pDoc->m_bAutoDelete = false;
        pDoc->m_nValue = 4711;
        if (!pDoc->OnSaveDocument(strPath))
            nResult = Fail("the save failed");
        pDoc->m_nValue = 0;
        if (nResult == EXIT_SUCCESS && !pDoc->OnOpenDocument(strPath))
            nResult = Fail("the load failed");
        if (nResult == EXIT_SUCCESS && pDoc->m_nValue != 4711)
            nResult = Fail("the load read another value");
    }
    unlink(strPath.c_str());
    rmdir(szFolder);
    return nResult;
}

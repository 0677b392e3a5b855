// The file driver: "dolmi_bench_fileio save|load FILE" does one save of a
// 100-point document, or one load, through the framework's document steps
// (CDocument::OnSaveDocument, CDocument::OnOpenDocument) and its file layer,
// as the program's Save and Open do. The step is framed by two failing
// write(2) calls on descriptor -1 carrying "dolmi-bench: begin" and
// "dolmi-bench: end", so that a system-call trace can cut out exactly the
// calls of the step from those of the process's start and end.
#include "bench/fileio/CBenchUserInterface.h"
#include "framework/core/CRuntimeClass.h"
#include "framework/core/CServiceInstall.h"
#include "src/doc/CDolmiDoc.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
void Mark(const char* pszText)
{
    // Fails with EBADF; only the trace sees it.
    [[maybe_unused]] ssize_t n = ::write(-1, pszText, std::strlen(pszText));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "save") != 0 && std::strcmp(argv[1], "load") != 0))
    {
        std::fprintf(stderr, "usage: %s save|load FILE\n", argv[0]);
        return 2;
    }
    const bool bSave = std::strcmp(argv[1], "save") == 0;
    const std::string strPath = argv[2];

    CBenchUserInterface ui;
    CServiceInstall<CUserInterface> installUserInterface(ui);

    std::unique_ptr<CObject> pObject = RUNTIME_CLASS(CDolmiDoc)->CreateObject();
    auto* pDoc = static_cast<CDolmiDoc*>(pObject.get());
    pDoc->m_bAutoDelete = false;
    pDoc->OnNewDocument();
    if (bSave)
    {
        for (int i = 0; i < CDolmiDoc::kMaxPoints; ++i)
            pDoc->m_pt[i] = CPoint(10 + (i * 37) % 600, 10 + (i * 53) % 400);
        pDoc->m_nCount = CDolmiDoc::kMaxPoints;
    }

    Mark("dolmi-bench: begin");
    const bool bOk = bSave ? pDoc->OnSaveDocument(strPath) : pDoc->OnOpenDocument(strPath);
    Mark("dolmi-bench: end");

    if (!bOk || ui.m_nBoxes != 0)
        return 1;
    std::printf("%s %d points\n", bSave ? "saved" : "loaded", pDoc->m_nCount);
    return 0;
}

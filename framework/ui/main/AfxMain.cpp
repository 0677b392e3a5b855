// The executable's main, linked only into the program.
#include "framework/app/AfxInfoArgument.h"
#include "framework/app/CWinApp.h"
#include "framework/ui/main/AfxWinMain.h"

#include <iostream>

int main(int argc, char** argv)
{
    // Answered before Qt starts, so that they need no display; the program's
    // application object exists already.
    if (const CWinApp* pApp = AfxGetApp())
    {
        if (std::optional<int> nStatus = AfxAnswerInfoArgument(argc, argv, pApp->m_programNames,
                                                               AFX_PROGRAM_VERSION, std::cout))
            return *nStatus;
    }
    return AfxWinMain(argc, argv);
}

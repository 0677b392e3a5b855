// The executable's main, linked only into the program.
#include "framework/app/AfxInfoArgument.h"
#include "framework/ui/main/AfxWinMain.h"

#include <iostream>

int main(int argc, char** argv)
{
    // Answered before Qt starts, so that they need no display.
    if (std::optional<int> nStatus =
            AfxAnswerInfoArgument(argc, argv, AFX_PROGRAM_NAME, AFX_PROGRAM_VERSION, std::cout))
        return *nStatus;
    return AfxWinMain(argc, argv);
}

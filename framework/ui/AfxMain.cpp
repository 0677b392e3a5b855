// The executable's main, linked only into the program.
#include "framework/ui/AfxWinMain.h"

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}

// The one application object of the program; tests make their own.
#include "src/app/CDolmiApp.h"

CDolmiApp theApp;

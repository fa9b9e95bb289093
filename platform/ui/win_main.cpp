// The program's entry point: runs the one application object.
#include "win_app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    InitCommonControlClasses();
    CWinApp* app = AfxGetApp();
    // The program's only message loop is its modal wizard inside
    // InitInstance, so whatever InitInstance answers, the run ends here.
    app->InitInstance();
    return app->ExitInstance();
}

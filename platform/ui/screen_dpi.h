// The screen's DPI and what follows it: sizes the program gives in pixels at
// 96 DPI (100 %), and the pictures of a dialog, scaled to the screen.
#pragma once

#include <windows.h>

// The screen's DPI as the program sees it (96 at 100 %). The program is
// system DPI aware, so this is the DPI the session started with.
int ScreenDpi();

// pixels at 96 DPI, at dpi.
inline int ScaleFromDefaultDpi(int pixels, int dpi)
{
    return MulDiv(pixels, dpi, 96);
}

// pixels at 96 DPI, on this screen.
int ScaleToScreen(int pixels);

// Dialog units grow with the dialog font but pictures keep their pixel size:
// every bitmap static control of the dialog gets its picture stretched by
// the screen's DPI (nothing changes at 96 DPI). The stretched pictures live
// as long as the program.
void ScalePicturesToScreen(HWND dialog);

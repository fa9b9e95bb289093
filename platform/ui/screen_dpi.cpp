/*
 * Finds the screen's vertical DPI, scales sizes given at 96 DPI to it, and enlarges the bitmaps in
 * a dialog's picture controls to match.
 */
#include "screen_dpi.h"

int ScreenDpi()
{
    HDC screen = ::GetDC(nullptr);
    int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    // Falls back to 96 when no screen DC is available or the device reports no positive value, so
    // scaling then changes nothing.
    return dpi > 0 ? dpi : 96;
}

int ScaleToScreen(int pixels)
{
    return ScaleFromDefaultDpi(pixels, ScreenDpi());
}

namespace {

bool IsPictureControl(HWND control)
{
    char className[16] = {};
    ::GetClassNameA(control, className, sizeof className);
    LONG style = ::GetWindowLongA(control, GWL_STYLE);
    // Only Static controls with the SS_BITMAP style hold a bitmap picture; text and icon statics
    // are skipped.
    return lstrcmpiA(className, "Static") == 0 && (style & SS_TYPEMASK) == SS_BITMAP;
}

void ScalePicture(HWND control, int dpi)
{
    auto picture = reinterpret_cast<HBITMAP>(::SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP size = {};
    if (!picture || !::GetObjectA(picture, sizeof size, &size))
        return;
    // For example, a 32 x 32 bitmap at 120 DPI is copied at MulDiv(32, 120, 96) = 40 pixels each
    // way.
    HANDLE scaled = ::CopyImage(picture, IMAGE_BITMAP, ScaleFromDefaultDpi(size.bmWidth, dpi),
                                ScaleFromDefaultDpi(size.bmHeight, dpi), 0);
    if (!scaled)
        return;
    // The control sizes itself to its new picture.
    HANDLE replaced = reinterpret_cast<HANDLE>(
        ::SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(scaled)));
    if (replaced && replaced != scaled)
        ::DeleteObject(replaced);
}

}  // namespace

void ScalePicturesToScreen(HWND dialog)
{
    int dpi = ScreenDpi();
    if (dpi == 96)
        return;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (IsPictureControl(child))
            ScalePicture(child, dpi);
}

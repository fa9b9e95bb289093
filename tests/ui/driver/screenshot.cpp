/*
 * Captures a window's screen area as RGB by copying from the screen device context into a 32-bit
 * top-down DIB section, waits until successive captures stop changing, and saves the result as a
 * PNG in the screenshot directory.
 */
#include "screenshot.h"

#include "paths.h"
#include "wait.h"

namespace uidriver {

RgbImage CaptureWindow(HWND window)
{
    RgbImage image;
    RECT rect = {};
    // An unreadable or empty rectangle gives a 0x0 image, which CaptureSettled never counts as
    // stable.
    if (!GetWindowRect(window, &rect) || rect.right <= rect.left || rect.bottom <= rect.top)
        return image;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        // Copying from the screen takes whatever is visible there, including windows lying on top.
        if (BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY | CAPTUREBLT)) {
            // GDI may batch its work, so it is flushed before the bits are read.
            GdiFlush();
            const auto* bgrx = static_cast<const std::uint8_t*>(bits);
            image.width = width;
            image.height = height;
            image.pixels.resize(static_cast<size_t>(width) * height * 3);
            // The DIB holds blue, green, red and a spare byte per pixel; the bytes 10, 20, 30, 0
            // become RGB 30, 20, 10.
            for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
                image.pixels[i * 3 + 0] = bgrx[i * 4 + 2];
                image.pixels[i * 3 + 1] = bgrx[i * 4 + 1];
                image.pixels[i * 3 + 2] = bgrx[i * 4 + 0];
            }
        }
        // The bitmap is selected out of the memory DC again before it is deleted.
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return image;
}

RgbImage CaptureSettled(HWND window, unsigned settleMs)
{
    // Two equal pictures in a row, a little apart, mean painting is over.
    RgbImage previous = CaptureWindow(window);
    RgbImage current = previous;
    WaitUntil(
        [&] {
            Sleep(150);
            current = CaptureWindow(window);
            // Each pass compares with the previous pass's picture, so stability needs two equal
            // non-empty captures 150 ms apart.
            const bool stable = current.width > 0 && current == previous;
            previous = current;
            return stable;
        },
        settleMs);
    return current;
}

std::string SaveScreenshot(HWND window, const std::string& name)
{
    const RgbImage current = CaptureSettled(window);
    const std::string directory = ScreenshotDirectory();
    MakeDirectories(directory);
    const std::string path = JoinPath(directory, name + ".png");
    return WritePng(path, current) ? path : "";
}

}  // namespace uidriver

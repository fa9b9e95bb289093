// The sample installation's "dorvane.exe": a window that says which Bresmont
// started (the version.txt of its working directory) and stays until closed.
// Each start appends that line to dorvane.log beside the program, so the demo
// can tell afterwards that, and as what, the product ran.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The demo walk looks for exactly this class name to find the product's window.
const char kWindowClass[] = "BresmontSample";

std::string InstalledVersion()
{
    std::string version;
    // A relative path, so the version.txt read is the one in the working directory, not the one
    // beside the program.
    if (FILE* file = std::fopen("version.txt", "rb")) {
        char line[128] = {};
        // Only the first line is read, at most 127 bytes of it.
        if (std::fgets(line, sizeof line, file))
            version = line;
        std::fclose(file);
    }
    while (!version.empty() && (version.back() == '\n' || version.back() == '\r'))
        version.pop_back();
    // A missing or empty version.txt still gives a started line, using the product name alone.
    return version.empty() ? "Bresmont" : version;
}

void RecordStart(const std::string& line)
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string log = path;
    // Keeps everything up to and including the last backslash; without a backslash, npos plus one
    // is 0, leaving the bare file name.
    log = log.substr(0, log.find_last_of('\\') + 1) + "dorvane.log";
    // Append mode keeps one line per start, each ending in CR LF.
    if (FILE* file = std::fopen(log.c_str(), "ab")) {
        std::fprintf(file, "%s\r\n", line.c_str());
        std::fclose(file);
    }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        // Posting the quit message makes GetMessageA return 0, which ends the loop in WinMain.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    const std::string started = InstalledVersion() + " 已啟動";
    RecordStart(started);

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // Win32 takes a system colour index plus one here in place of a brush handle.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);

    HWND window = CreateWindowExA(0, kWindowClass, "Bresmont", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  360, 140, nullptr, nullptr, instance, nullptr);
    HWND label = CreateWindowExA(0, "Static", started.c_str(), WS_CHILD | WS_VISIBLE | SS_CENTER, 10, 30, 330, 24,
                                 window, nullptr, instance, nullptr);
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    ShowWindow(window, show);

    MSG message;
    // The loop also stops when GetMessageA returns -1 on an error, not only on 0 for quit.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

/*
 * Reads and drives windows of another process with Win32 messages and enumeration. Reading
 * messages go through SendWithTimeout, so a hung target cannot stall the driver. Enumeration
 * callbacks get their state through a pointer passed as the LPARAM. ClickButton gives each click a
 * rising number, and RecordHandledClick stores that number in lastHandledClick once the target has
 * run the handler. Key presses and clicks at a point are only posted and return at once.
 */
#include "window_query.h"

#include "wait.h"

#include <utility>

namespace uidriver {

namespace {

constexpr UINT kSendTimeoutMs = 10000;

// A hung or timed-out target yields 0, which WindowText turns into an empty text.
LRESULT SendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                             &result))
        return 0;
    return static_cast<LRESULT>(result);
}

// Keeps a window only when its thread belongs to the wanted process and it is visible; returning
// TRUE lets the enumeration go on over every top-level window.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM context)
{
    auto* wanted = reinterpret_cast<std::pair<DWORD, std::vector<HWND>*>*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == wanted->first && IsWindowVisible(window))
        wanted->second->push_back(window);
    return TRUE;
}

ULONG_PTR lastHandledClick = 0;

void CALLBACK RecordHandledClick(HWND, UINT, ULONG_PTR click, LRESULT)
{
    lastHandledClick = click;
}

struct ControlSearch {
    int id;
    HWND visible = nullptr;
    HWND any = nullptr;
};

// The first window with the id is kept as a fallback; the first visible one ends the search,
// because returning FALSE stops EnumChildWindows.
BOOL CALLBACK MatchControl(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<ControlSearch*>(context);
    if (GetDlgCtrlID(window) != search->id)
        return TRUE;
    if (!search->any)
        search->any = window;
    if (IsWindowVisible(window)) {
        search->visible = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

std::string WindowText(HWND window)
{
    if (!window)
        return "";
    const LRESULT length = SendWithTimeout(window, WM_GETTEXTLENGTH, 0, 0);
    // One byte more than the reported length leaves room for the terminator WM_GETTEXT writes; the
    // resize then cuts the string to the characters copied, so a failed send gives an empty
    // string.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT copied = SendWithTimeout(window, WM_GETTEXT, text.size(),
                                           reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied));
    return text;
}

std::string ClassName(HWND window)
{
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::vector<HWND> TopLevelWindows(DWORD processId)
{
    std::vector<HWND> windows;
    std::pair<DWORD, std::vector<HWND>*> context(processId, &windows);
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&context));
    return windows;
}

HWND FindControl(HWND root, int id)
{
    if (!root)
        return nullptr;
    ControlSearch search{id};
    EnumChildWindows(root, MatchControl, reinterpret_cast<LPARAM>(&search));
    // Hidden pages share ids with the shown one, so a visible match wins; otherwise the first
    // match found, or null when none has the id.
    return search.visible ? search.visible : search.any;
}

bool ShowsIcon(HWND window)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongA(child, GWL_STYLE);
        if (ClassName(child) == "Static" && (style & SS_TYPEMASK) == SS_ICON &&
            IsWindowVisible(child) && SendMessageA(child, STM_GETICON, 0, 0))
            return true;
    }
    return false;
}

std::vector<std::string> ControlTexts(HWND window)
{
    std::vector<std::string> texts;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child))
            texts.push_back(WindowText(child));
    return texts;
}

bool ClickButton(HWND button)
{
    if (!button || !IsWindowVisible(button) || !IsWindowEnabled(button))
        return false;
    // Sent with a callback rather than posted: the driver goes on once the
    // click's handler has run, so it never sees a transition half done, nor
    // blocks when the handler opens a modal box (the window is disabled then)
    // or hides the window to wait for another program.
    static ULONG_PTR clicksSent = 0;
    // Each click gets a fresh number, so a callback from an earlier click cannot end this wait.
    const ULONG_PTR click = ++clicksSent;
    if (!SendMessageCallbackA(button, BM_CLICK, 0, 0, RecordHandledClick, click))
        return false;
    HWND root = GetAncestor(button, GA_ROOT);
    WaitUntil([&] {
        MSG message;
        // The click's callback is delivered only while this thread retrieves messages, so the loop
        // pumps them; the wait also ends when the root is gone, disabled by a modal box, or
        // hidden.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        return lastHandledClick >= click || !IsWindow(root) || !IsWindowEnabled(root) || !IsWindowVisible(root);
    });
    return true;
}

void PressKey(HWND window, UINT virtualKey)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    HWND target = window;
    // The key goes to the focused control only when that control lies inside this window;
    // otherwise it goes to the window itself.
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
        IsChild(window, info.hwndFocus))
        target = info.hwndFocus;
    const UINT scanCode = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
    // The lParam holds a repeat count of 1 and the scan code in bits 16 to 23; the key-up message
    // also sets the previous-state and transition bits.
    PostMessageA(target, WM_KEYDOWN, virtualKey, 1 | (scanCode << 16));
    PostMessageA(target, WM_KEYUP, virtualKey, 1 | (scanCode << 16) | 0xC0000000u);
}

void ClickAt(HWND window, POINT clientPoint)
{
    const LPARAM where = MAKELPARAM(clientPoint.x, clientPoint.y);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageA(window, WM_LBUTTONUP, 0, where);
}

}  // namespace uidriver

// The probe library loaded into the wizard's thread by the driver's hook
// (see system_menu_probe.h).
#include "system_menu_probe.h"

#include <cstdio>

namespace {

void WriteSystemMenu(HWND window, uidriver::MenuProbeReport* report)
{
    std::string lines;
    // FALSE asks for the window's current menu without resetting it.
    HMENU menu = GetSystemMenu(window, FALSE);
    const int count = menu ? GetMenuItemCount(menu) : 0;
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID;
        GetMenuItemInfoA(menu, position, TRUE, &info);
        char text[256] = {};
        const bool separator = (info.fType & MFT_SEPARATOR) != 0;
        // Separators keep an empty text, so their lines read "<id>\tS\t".
        if (!separator)
            GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
        lines += std::to_string(info.wID) + "\t" + (separator ? "S" : "") + "\t" + text + "\n";
    }
    // snprintf cuts the text at the buffer's size and always terminates it.
    std::snprintf(report->items, sizeof report->items, "%s", lines.c_str());
    // done is set only after the items are complete, so the driver polling it never reads a
    // half-written list.
    InterlockedExchange(&report->done, 1);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK SystemMenuProbe(int code, WPARAM removal,
                                                                   LPARAM message)
{
    // Registering the same name gives the same message id the driver posts, and the registration
    // happens once per process.
    static const UINT request = RegisterWindowMessageA(uidriver::MenuProbeRequestName());
    const MSG* msg = reinterpret_cast<const MSG*>(message);
    // Checking PM_REMOVE answers each request once, when it leaves the queue, and not again when
    // it is only peeked at.
    if (code == HC_ACTION && removal == PM_REMOVE && msg->message == request) {
        const std::string name = uidriver::MenuProbeReportName(GetCurrentProcessId());
        if (HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name.c_str())) {
            if (void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0)) {
                WriteSystemMenu(msg->hwnd, static_cast<uidriver::MenuProbeReport*>(view));
                UnmapViewOfFile(view);
            }
            CloseHandle(mapping);
        }
    }
    // Every message is passed on to the next hook, handled or not.
    return CallNextHookEx(nullptr, code, removal, message);
}

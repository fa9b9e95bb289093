// Menus are private to their process under Wine, so another process cannot
// read a window's system menu. The driver hooks the window's thread with a
// small probe library that, on request, writes the menu's items into shared
// memory. This header is what both sides agree on.
#pragma once

#include <string>
#include <windows.h>

namespace uidriver {

struct MenuProbeReport {
    volatile LONG done;
    char items[8188];  // one line per item: "<id>\t<S for a separator>\t<text>\n"
};

inline const char* MenuProbeRequestName() { return "uidriver.ReadSystemMenu"; }

inline std::string MenuProbeReportName(DWORD processId)
{
    return "uidriver.SystemMenu." + std::to_string(processId);
}

}  // namespace uidriver

/*
 * Reads another process's system menu through the probe library. A named shared block keyed by the
 * window's process id is created first, then the probe's WH_GETMESSAGE hook is set on the window's
 * thread and a registered request message is posted; the probe fills the block and sets done, and
 * the driver parses its lines. Everything is released in reverse order whether or not an answer
 * came.
 */
#include "system_menu.h"

#include "paths.h"
#include "system_menu_probe.h"
#include "wait.h"

#include <cstring>
#include <sstream>

namespace uidriver {

namespace {

std::vector<MenuItem> ParseItems(const std::string& lines)
{
    std::vector<MenuItem> items;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        const size_t idEnd = line.find('\t');
        const size_t kindEnd = line.find('\t', idEnd + 1);
        // Lines without two tabs are skipped.
        if (idEnd == std::string::npos || kindEnd == std::string::npos)
            continue;
        MenuItem item;
        item.id = static_cast<UINT>(std::stoul(line.substr(0, idEnd)));
        // "7\tS\t" gives id 7, a separator and empty text.
        item.separator = line.substr(idEnd + 1, kindEnd - idEnd - 1) == "S";
        item.text = line.substr(kindEnd + 1);
        items.push_back(item);
    }
    return items;
}

}  // namespace

std::vector<MenuItem> SystemMenuItems(HWND window)
{
    DWORD processId = 0;
    const DWORD threadId = GetWindowThreadProcessId(window, &processId);
    if (!threadId)
        return {};

    std::vector<MenuItem> items;
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(MenuProbeReport),
                                        MenuProbeReportName(processId).c_str());
    auto* report = mapping ? static_cast<MenuProbeReport*>(
                                 MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0))
                           : nullptr;
    HMODULE probe = LoadLibraryA(MenuProbeLibraryPath().c_str());
    auto hookProc = probe ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(
                                GetProcAddress(probe, "SystemMenuProbe")))
                          : nullptr;
    // The mapping must exist before the post, since the probe opens it by name rather than
    // creating it.
    HHOOK hook = report && hookProc ? SetWindowsHookExA(WH_GETMESSAGE, hookProc, probe, threadId)
                                    : nullptr;
    if (hook) {
        // done is reset before posting so an answer from an earlier call cannot be taken for this
        // one.
        report->done = 0;
        PostMessageA(window, RegisterWindowMessageA(MenuProbeRequestName()), 0, 0);
        if (WaitUntil([&] { return report->done != 0; }))
            items = ParseItems(std::string(report->items, strnlen(report->items, sizeof report->items)));
        UnhookWindowsHookEx(hook);
    }
    if (probe)
        FreeLibrary(probe);
    if (report)
        UnmapViewOfFile(report);
    if (mapping)
        CloseHandle(mapping);
    return items;
}

}  // namespace uidriver

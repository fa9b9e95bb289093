// The items of a window's system menu (the menu of the caption's icon).
#pragma once

#include <string>
#include <vector>
#include <windows.h>

namespace uidriver {

struct MenuItem {
    UINT id = 0;
    bool separator = false;
    std::string text;  // with its "&" and any tab-separated shortcut
};

std::vector<MenuItem> SystemMenuItems(HWND window);

}  // namespace uidriver

#include "desktop.h"

#include <initializer_list>
#include <windows.h>

namespace uidriver {

// Writes "N" to Managed and Decorated under the current user's Wine X11 Driver key. If the key
// cannot be opened, it returns without writing anything.
void PrepareDesktopWithoutWindowManager()
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\X11 Driver", 0, nullptr, 0, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    for (const char* name : {"Managed", "Decorated"})
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
    RegCloseKey(key);
}

}  // namespace uidriver

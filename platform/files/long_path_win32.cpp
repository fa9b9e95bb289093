/*
 * Makes a path full with a two-call size query, then hands it to LongPathForm.
 */
#include "long_path.h"

#include <windows.h>

std::wstring FullLongPath(const std::wstring& path)
{
    DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    // A length not below the buffer size means the path changed between the calls.
    if (length == 0 || length >= full.size())
        return path;
    full.resize(length);
    return LongPathForm(full);
}

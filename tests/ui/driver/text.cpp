/*
 * Converts text in code page 950 to UTF-8 by way of UTF-16, calling each conversion once to
 * measure and once to fill. Empty input returns "" directly, because a zero-length conversion
 * counts as a failure.
 */
#include "text.h"

#include <windows.h>

namespace uidriver {

std::string Utf8(const std::string& big5)
{
    if (big5.empty())
        return "";
    const int wideLength = MultiByteToWideChar(950, 0, big5.data(), static_cast<int>(big5.size()),
                                               nullptr, 0);
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(950, 0, big5.data(), static_cast<int>(big5.size()), wide.data(), wideLength);
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr,
                                           nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

}  // namespace uidriver

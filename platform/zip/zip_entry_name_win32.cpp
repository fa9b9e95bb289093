#include "zip_entry_name.h"

#include <windows.h>

bool DecodeZipEntryName(const std::string& stored, bool isUtf8, std::string& utf8)
{
    utf8.clear();
    if (stored.empty())
        return true;
    UINT codePage = isUtf8 ? CP_UTF8 : 950;
    int size = static_cast<int>(stored.size());
    int wideLength = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, stored.data(), size, nullptr, 0);
    if (wideLength <= 0)
        return false;
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, stored.data(), size, &wide[0], wideLength);
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return false;
    utf8.resize(static_cast<std::size_t>(length));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, &utf8[0], length, nullptr, nullptr);
    return true;
}

std::string ZipEntryNameInCp950(const std::string& utf8)
{
    if (utf8.empty())
        return utf8;
    int size = static_cast<int>(utf8.size());
    int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (wideLength <= 0)
        return std::string();
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, &wide[0], wideLength);
    int length = WideCharToMultiByte(950, 0, wide.data(), wideLength, nullptr, 0, "?", nullptr);
    std::string big5(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(950, 0, wide.data(), wideLength, &big5[0], length, "?", nullptr);
    return big5;
}

/*
 * Builds the "\\?\" long form from string checks alone, without touching the file system.
 */
#include "long_path.h"

namespace {

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

bool IsDriveLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool StartsWith(const std::wstring& text, const wchar_t* start)
{
    return text.compare(0, std::char_traits<wchar_t>::length(start), start) == 0;
}

// "\" for every run of separators.
std::wstring WithBackslashes(const std::wstring& path)
{
    std::wstring result;
    for (wchar_t c : path) {
        // For example, "C:/a//b" becomes "C:\a\b".
        if (!IsSeparator(c))
            result += c;
        else if (result.empty() || result.back() != L'\\')
            result += L'\\';
    }
    return result;
}

}  // namespace

std::wstring LongPathForm(const std::wstring& fullPath)
{
    if (StartsWith(fullPath, L"\\\\?\\") || StartsWith(fullPath, L"\\\\.\\"))
        return fullPath;
    if (fullPath.size() >= 3 && IsDriveLetter(fullPath[0]) && fullPath[1] == L':' && IsSeparator(fullPath[2]))
        return L"\\\\?\\" + WithBackslashes(fullPath);
    // The two leading separators are cut off before WithBackslashes, which would otherwise merge
    // them: "\\srv\share" gives "\\?\UNC\srv\share". A third separator ("\\\") means the path is
    // not UNC.
    if (fullPath.size() > 2 && IsSeparator(fullPath[0]) && IsSeparator(fullPath[1]) && !IsSeparator(fullPath[2]))
        return L"\\\\?\\UNC\\" + WithBackslashes(fullPath.substr(2));
    return fullPath;
}

#include "target_path.h"

#include "catalogue/split_string.h"
#include "collections.h"
#include "cp950.h"

#include <cstring>
#include <vector>

namespace {

const char kFallbackName[] = "temp.zip";

// The name's characters, each a one- or two-byte text.
std::vector<std::string> Characters(const CString& name)
{
    std::vector<std::string> characters;
    const char* text = name;
    std::size_t length = static_cast<std::size_t>(name.GetLength());
    for (std::size_t pos = 0; pos < length;) {
        std::size_t size = cp950::CharLength(text, pos, length);
        characters.emplace_back(text + pos, size);
        pos += size;
    }
    return characters;
}

// Whether the last three characters are "z", "i", "p" after lowering the
// case. Characters, not bytes: the trail byte of a Big5 character is never
// one of them.
bool IsZipName(const std::vector<std::string>& characters)
{
    if (characters.size() < 3)
        return false;
    const char zip[] = "zip";
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& c = characters[characters.size() - 3 + i];
        if (c.size() != 1 || (c[0] | 0x20) != zip[i])
            return false;
    }
    return true;
}

bool IsDeviceName(CString name)
{
    int dot = name.Find('.');
    if (dot >= 0)
        name = name.Left(dot);
    name.TrimRight();
    name.MakeLower();
    for (const char* device : {"con", "prn", "aux", "nul"}) {
        if (name == device)
            return true;
    }
    return name.GetLength() == 4 && (name.Left(3) == "com" || name.Left(3) == "lpt") && name[3] >= '1' &&
           name[3] <= '9';
}

// A name that Windows stores as it is, directly in the directory given: no
// separators, wildcards or control characters, not "." or "..", no device,
// no trailing dot or space (Windows would drop them).
bool IsPlainFileName(const CString& name, const std::vector<std::string>& characters)
{
    if (characters.empty() || name == "." || name == "..")
        return false;
    for (const std::string& c : characters) {
        if (c.size() == 1 && (static_cast<unsigned char>(c[0]) < 0x20 || std::strchr("\\/:*?\"<>|", c[0])))
            return false;
    }
    const std::string& last = characters.back();
    if (last == "." || last == " ")
        return false;
    return !IsDeviceName(name);
}

}  // namespace

CString PackageDirectory(const CString& appPath)
{
    return appPath + "\\temp";
}

CString PackageFileName(const CString& url)
{
    CStringArray components;
    SplitString(url, components, "/");
    CString last = components.IsEmpty() ? CString() : components[components.GetSize() - 1];
    std::vector<std::string> characters = Characters(last);
    return IsPlainFileName(last, characters) && IsZipName(characters) ? last : CString(kFallbackName);
}

CString PackageTargetPath(const CString& directory, const CString& url)
{
    CString path = directory + "\\" + PackageFileName(url);
    if (path.GetLength() > kMaxDownloadText)
        path = directory + "\\" + kFallbackName;
    return path;
}

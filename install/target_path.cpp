#include "target_path.h"

#include "catalogue/split_string.h"
#include "collections.h"
#include "cp950.h"

#include <vector>

namespace {

// Whether name's last three characters are "z", "i", "p", compared after
// lowering the case. Characters, not bytes: the trail byte of a Big5
// character is never one of them.
bool IsZipName(CString name)
{
    name.MakeLower();
    std::vector<char> lastChars;
    for (int pos = 0; pos < name.GetLength();) {
        int length = static_cast<int>(cp950::CharLength(name, static_cast<std::size_t>(pos),
                                                        static_cast<std::size_t>(name.GetLength())));
        lastChars.push_back(length == 1 ? name[pos] : '\0');
        pos += length;
    }
    const char zip[] = "zip";
    if (lastChars.size() < 3)
        return false;
    for (std::size_t i = 0; i < 3; ++i) {
        if (lastChars[lastChars.size() - 1 - i] != zip[2 - i])
            return false;
    }
    return true;
}

// A name holding a backslash or a drive colon ("..\x.zip", "C:x.zip") would
// put the package outside the temp directory.
bool IsPlainName(const CString& name)
{
    return name.Find('\\') < 0 && name.Find(':') < 0;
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
    return IsZipName(last) && IsPlainName(last) ? last : CString("temp.zip");
}

CString PackageTargetPath(const CString& directory, const CString& url)
{
    return directory + "\\" + PackageFileName(url);
}

#include "zip_entry_path.h"

#include <cstring>
#include <vector>

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Characters no Windows file name may hold; ':' would also open a drive
// prefix or an alternate data stream.
bool IsForbiddenCharacter(unsigned char c)
{
    return c < 0x20 || std::strchr("<>:\"|?*", c) != nullptr;
}

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Windows opens a device for these base names, whatever extension follows.
bool IsDeviceName(const std::string& component)
{
    static const char* const kDevices[] = {
        "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$",
        "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9",
        "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
        "COM\xC2\xB9", "COM\xC2\xB2", "COM\xC2\xB3",  // superscript 1, 2, 3
        "LPT\xC2\xB9", "LPT\xC2\xB2", "LPT\xC2\xB3",
    };
    std::string base = component.substr(0, component.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        c = AsciiUpper(c);
    for (const char* device : kDevices) {
        if (base == device)
            return true;
    }
    return false;
}

bool IsAcceptedComponent(const std::string& component)
{
    for (unsigned char c : component) {
        if (IsForbiddenCharacter(c))
            return false;
    }
    char last = component.back();
    return last != '.' && last != ' ' && !IsDeviceName(component);
}

}  // namespace

bool MakeZipEntryPath(const std::string& name, ZipEntryPath& path)
{
    if (name.empty() || IsSeparator(name[0]))
        return false;

    std::vector<std::string> components;
    std::string component;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !IsSeparator(name[i])) {
            component += name[i];
            continue;
        }
        // Empty and "." components ("a//b", "./a") name no further level.
        if (component == "..")
            return false;
        if (!component.empty() && component != ".") {
            if (!IsAcceptedComponent(component))
                return false;
            components.push_back(component);
        }
        component.clear();
    }

    path.isDirectory = IsSeparator(name.back());
    if (components.empty() && !path.isDirectory)
        return false;
    path.relative.clear();
    for (const std::string& part : components) {
        if (!path.relative.empty())
            path.relative += '/';
        path.relative += part;
    }
    return true;
}

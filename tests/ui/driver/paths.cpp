/*
 * Locates the build tree's programs and folders as Windows paths, converts between Wine's Z: drive
 * paths and Unix paths, and offers small file helpers that report failure by return value instead
 * of throwing. The UIDRIVER_ macros hold Unix paths, so each locator passes its macro through
 * WindowsPath. LinkToFullDisk and RemoveFullDiskLink start /bin/ln and /bin/rm through
 * CreateProcessA without waiting for them, then poll with WaitUntil until CreateFile shows the
 * change.
 */
#include "paths.h"

#include "wait.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <windows.h>

namespace uidriver {

std::string KelvarinExePath() { return WindowsPath(UIDRIVER_KELVARIN_EXE); }
std::string KeyedKelvarinExePath() { return WindowsPath(UIDRIVER_KEYED_KELVARIN_EXE); }
std::string RightsKelvarinExePath() { return WindowsPath(UIDRIVER_RIGHTS_KELVARIN_EXE); }
std::string FakeProductExePath() { return WindowsPath(UIDRIVER_FAKE_PRODUCT_EXE); }
std::string MenuProbeLibraryPath() { return WindowsPath(UIDRIVER_MENU_PROBE_DLL); }
std::string WorkDirectory() { return WindowsPath(UIDRIVER_WORK_DIR); }
std::string ScreenshotDirectory() { return WindowsPath(UIDRIVER_SCREENSHOT_DIR); }

std::string WindowsPath(const std::string& unixPath)
{
    // Relative paths and paths that already start with a drive come back unchanged; only an
    // absolute Unix path gets the Z: prefix, so "/tmp/x" becomes "Z:\tmp\x".
    if (unixPath.empty() || unixPath[0] != '/')
        return unixPath;
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string UnixPath(const std::string& windowsPath)
{
    // Only the exact prefix "Z:\" is converted; any other drive, or a lower-case "z:", is returned
    // as given.
    if (windowsPath.compare(0, 3, "Z:\\") != 0)
        return windowsPath;
    // Dropping the two characters "Z:" keeps the backslash, which turns into the leading "/":
    // "Z:\tmp\x" gives "/tmp/x".
    std::string path = windowsPath.substr(2);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

std::string JoinPath(const std::string& directory, const std::string& name)
{
    // An empty directory yields the bare name, and a directory already ending in "\" gets no
    // second separator.
    if (directory.empty() || directory.back() == '\\')
        return directory + name;
    return directory + "\\" + name;
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    // The error_code overload turns a missing or unreadable path into false without throwing; a
    // directory also gives false.
    return std::filesystem::is_regular_file(path, error);
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool MakeDirectories(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // The result is whether the directory exists afterwards, so one that already existed counts as
    // success.
    return std::filesystem::is_directory(path, error);
}

void RemoveTree(const std::string& path)
{
    // Windows deletes no read-only file, and tests leave some behind.
    // Stepping with an error code, since a tree too deep to walk must not
    // throw: what can be removed still is.
    std::error_code error;
    std::filesystem::recursive_directory_iterator item(path, error);
    for (; !error && item != std::filesystem::recursive_directory_iterator(); item.increment(error)) {
        std::error_code ignored;
        std::filesystem::permissions(item->path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path, error);
}

namespace {

// Starts a Unix program (Wine starts those too); it cannot be waited for.
bool StartUnixProgram(std::string command)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // The command is taken by value and passed as a writable buffer, since CreateProcessA may
    // modify its command line.
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // Both handles are closed at once, so the caller learns only that the program started, not
    // when or how it ended.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// Wine shows a link to a device to CreateFile only.
bool CanOpenForWriting(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

}  // namespace

bool LinkToFullDisk(const std::string& path)
{
    // ln -sfn replaces any existing link at that path; because ln is not waited for, the wait
    // polls until CreateFile can open the path for writing, and the result is false if the start
    // failed or WaitUntil gives up.
    return StartUnixProgram("/bin/ln -sfn /dev/full \"" + UnixPath(path) + "\"") &&
           WaitUntil([&] { return CanOpenForWriting(path); });
}

bool RemoveFullDiskLink(const std::string& path)
{
    // The reverse wait: success once the path can no longer be opened for writing.
    return StartUnixProgram("/bin/rm -f \"" + UnixPath(path) + "\"") &&
           WaitUntil([&] { return !CanOpenForWriting(path); });
}

std::map<std::string, std::string> ReadTree(const std::string& root)
{
    std::map<std::string, std::string> tree;
    std::error_code error;
    // A missing root leaves the error set and the loop empty, so the map comes back empty.
    for (const auto& item : std::filesystem::recursive_directory_iterator(root, error)) {
        std::string relative = item.path().lexically_relative(root).string();
        if (item.is_directory())
            tree[relative + "\\"] = "";
        else
            tree[relative] = ReadWholeFile(item.path().string());
    }
    return tree;
}

}  // namespace uidriver

// Where things are: the programs under test, the per-scenario work area and
// the screenshot folder, all inside the build tree, as Windows paths.
#pragma once

#include <map>
#include <string>

namespace uidriver {

std::string KelvarinExePath();
std::string KeyedKelvarinExePath();  // built with the test package key (tests/trust)
// Also keyed; its rights answers come from KELVARIN_TEST_RIGHTS (tests/trust).
std::string RightsKelvarinExePath();
std::string FakeProductExePath();
std::string MenuProbeLibraryPath();
std::string WorkDirectory();        // parent of the scenarios' installation directories
std::string ScreenshotDirectory();

// "/a/b" -> "Z:\a\b" (Wine maps drive Z: to the Unix root), and back.
std::string WindowsPath(const std::string& unixPath);
std::string UnixPath(const std::string& windowsPath);
std::string JoinPath(const std::string& directory, const std::string& name);

// Small file helpers; texts are taken byte for byte.
bool FileExists(const std::string& path);
std::string ReadWholeFile(const std::string& path);  // "" when missing
bool WriteWholeFile(const std::string& path, const std::string& bytes);
bool MakeDirectories(const std::string& path);
void RemoveTree(const std::string& path);
// Everything below `root`: relative path ("\\"-separated) -> bytes; folders
// end in "\\" and map to "".
std::map<std::string, std::string> ReadTree(const std::string& root);

// Makes path a Unix symbolic link to /dev/full, where every write fails
// with a full disk (Wine as root writes even into read-only folders), and
// removes it again. Wine can neither delete such a link nor see it in a
// directory listing, so a left-over one would stall RemoveTree.
bool LinkToFullDisk(const std::string& path);
bool RemoveFullDiskLink(const std::string& path);

}  // namespace uidriver

// Where things are: the programs under test, the per-scenario work area and
// the screenshot folder, all inside the build tree, as Windows paths.
#pragma once

#include <map>
#include <string>

namespace uidriver {

std::string KelvarinExePath();
std::string FakeProductExePath();
std::string MenuProbeLibraryPath();
std::string WorkDirectory();        // parent of the scenarios' installation directories
std::string ScreenshotDirectory();

// "/a/b" -> "Z:\a\b" (Wine maps drive Z: to the Unix root).
std::string WindowsPath(const std::string& unixPath);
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

}  // namespace uidriver

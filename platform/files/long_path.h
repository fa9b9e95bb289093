// The long-path form of a Windows path: "\\?\" before a full path lets the
// wide file functions go past MAX_PATH (260 characters), so that a deep
// package tree can be written.
#pragma once

#include <string>

// A full path in its "\\?\" form: "C:\a" gives "\\?\C:\a", "\\server\share\a"
// gives "\\?\UNC\server\share\a", with "/" written as "\" and repeated
// separators made one, since Windows takes the long form as it stands. A
// path already in that form, a device path ("\\.\"), and anything that is
// not a full path (relative, "C:a", "\a") come back unchanged: the form
// cannot express them. The caller makes a path full first (GetFullPathName).
std::wstring LongPathForm(const std::wstring& fullPath);

#ifdef _WIN32
// path made full (GetFullPathName) and then put in its long form; path as
// it is when it cannot be made full.
std::wstring FullLongPath(const std::wstring& path);
#endif

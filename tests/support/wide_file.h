// Reading a file by its wide path, for tests of what the zip layer wrote.
#pragma once

#include <string>

// The whole content of the file, or "<unreadable>" when it cannot be opened.
std::string ReadWholeFile(const std::wstring& path);

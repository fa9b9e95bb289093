// Where an archive entry may be written: a name from the archive becomes a
// path below the target directory, or is refused.
#pragma once

#include <string>

struct ZipEntryPath {
    std::string relative;  // components joined by '/', never empty for a file
    bool isDirectory = false;
};

// `name` is the entry name in UTF-8, with '/' or '\' between components.
// Refused (false): names that would leave the target directory ("..",
// absolute, drive or UNC paths), that Windows would read as something else
// (streams "a:b", device names such as CON or COM1.txt, trailing dots or
// spaces it strips) or could not store (control and wildcard characters).
bool MakeZipEntryPath(const std::string& name, ZipEntryPath& path);

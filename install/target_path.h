// Where the downloaded package is stored: the "temp" directory under the
// installation directory, and in it a file named after the package URL.
#pragma once

#include "cstring.h"

// appPath + "\temp"; with no installation directory this is "\temp" at the
// root of the current drive.
CString PackageDirectory(const CString& appPath);

// The URL's last path component when it ends in "zip" (any case, no dot
// needed) and holds no "\" or ":", kept as it is; "temp.zip" for every
// other name.
CString PackageFileName(const CString& url);

// directory + "\" + the package file name for url.
CString PackageTargetPath(const CString& directory, const CString& url);

// Where the downloaded package is stored: the "temp" directory under the
// installation directory, and in it a file named after the package URL.
#pragma once

#include "cstring.h"

// The download keeps its URL and target path in texts of this many characters.
constexpr int kMaxDownloadText = 255;

// appPath + "\temp".
CString PackageDirectory(const CString& appPath);

// The URL's last path component when it is a plain Windows file name and ends
// in "zip" (any case, no dot needed), kept as it is; "temp.zip" for every
// other name, so the file can only land in the temp directory itself.
CString PackageFileName(const CString& url);

// directory + "\" + the package file name for url; with "temp.zip" when the
// URL's own name would make the path longer than kMaxDownloadText.
CString PackageTargetPath(const CString& directory, const CString& url);

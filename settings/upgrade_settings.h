// Where the product is installed, what is installed, and which catalogue
// URL to ask.
#pragma once

#include "catalogue/version_info.h"
#include "cstring.h"

// The settings part of the application object.
class CUpgradeSettings {
public:
    CString m_strVersionURL;  // never empty after LoadSettings
    int m_nProductID = 0;     // 0..255, set by ReadProductInfo
    // Seconds the package download waits to connect and for data.
    int m_nDownloadTimeout = kDefaultDownloadTimeout;

    static constexpr int kDefaultDownloadTimeout = 30;

    // Set in an elevated copy of the wizard: the folder of its own
    // kelvarin.exe, the only one it installs into, used instead of AppPath.
    CString m_strFixedAppPath;

    // Takes the catalogue URL from the product's INI file, or the default,
    // which is then written back into an existing file that lacks a URL; and
    // the download time-out, which is never written.
    void LoadSettings();
};

// The application object's settings; defined by the program (and by tests).
CUpgradeSettings& AppSettings();

// The installation directory: AppSettings().m_strFixedAppPath when set,
// else the product key's AppPath. When the product key cannot be opened the
// text is left as passed.
void ReadAppPath(CString& path);

// The installed product's name, version and build into `info`, and its
// product id into AppSettings().m_nProductID. When the product key cannot be
// opened nothing changes.
void ReadProductInfo(CVersionInfo& info);

// The "Timeout" entry's seconds: a whole number from 1 to 3600, else the
// default.
int ParseDownloadTimeout(CString text);

// The built-in catalogue URL.
CString DefaultVersionURL();

/*
 * Fills the application settings from the installed product. The installation directory comes from
 * a fixed path or the product key, and product details come from that key. The catalogue URL and
 * download time-out come from the INI file in the installation directory.
 */
#include "upgrade_settings.h"

#include "ini_file.h"
#include "product_key.h"

CString DefaultVersionURL()
{
    return CString("http://") + KELVARIN_CATALOGUE_HOST + "/version/version.php";
}

int ParseDownloadTimeout(CString text)
{
    const int kMaxSeconds = 3600;
    text.Trim();
    int seconds = 0;
    // Only digits are accepted after trimming, so a sign or an inner blank gives the default.
    // Stopping once past 3600 keeps the sum from overflowing: "4000" turns to the default at its
    // fourth digit. Empty text or "0" also give the default.
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return CUpgradeSettings::kDefaultDownloadTimeout;
        seconds = seconds * 10 + (text[i] - '0');
        if (seconds > kMaxSeconds)
            return CUpgradeSettings::kDefaultDownloadTimeout;
    }
    return seconds >= 1 ? seconds : CUpgradeSettings::kDefaultDownloadTimeout;
}

void ReadAppPath(CString& path)
{
    if (!AppSettings().m_strFixedAppPath.IsEmpty()) {
        path = AppSettings().m_strFixedAppPath;
        return;
    }
    std::unique_ptr<ProductKey> key = OpenProductKey();
    if (!key)
        return;
    path = key->ReadText("AppPath");
}

void ReadProductInfo(CVersionInfo& info)
{
    std::unique_ptr<ProductKey> key = OpenProductKey();
    if (!key)
        return;
    info.m_strProduct = key->ReadText("Product");
    info.m_strBuild = key->ReadText("Build");
    info.m_strVersion = key->ReadText("Version");
    // Only the low byte identifies the product.
    AppSettings().m_nProductID = key->ReadNumber("ProductID") & 0xFF;
}

void CUpgradeSettings::LoadSettings()
{
    CString appPath;
    ReadAppPath(appPath);

    CIniFile ini;
    ini.SetFilePath(appPath + "\\Bresmont.ini");
    bool loaded = ini.Load();
    if (loaded) {
        // QueryValue gives empty text for a missing entry, and that empty text falls to the
        // default below.
        m_strVersionURL = ini.QueryValue("Upgrade", "VersionURL");
        m_nDownloadTimeout = ParseDownloadTimeout(ini.QueryValue("Upgrade", "Timeout"));
    }

    if (m_strVersionURL.IsEmpty()) {
        m_strVersionURL = DefaultVersionURL();
        // Only into a file that exists and was read; a missing file stays
        // missing.
        if (loaded) {
            ini.StoreValue("Upgrade", "VersionURL", m_strVersionURL);
            ini.Save();
        }
    }
}

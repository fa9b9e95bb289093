/*
 * Tests the upgrade settings against a fake product key and a real ini file in a fresh temporary
 * folder. The file supplies the global AppSettings and OpenProductKey, backed by globals that each
 * fixture test resets. The key's AppPath points at the temporary folder, so LoadSettings reads and
 * writes Bresmont.ini there. Cases cover how VersionURL is found or the default written back,
 * timeout parsing, and what ReadAppPath and ReadProductInfo do with and without a key.
 */
#include "product_key.h"
#include "upgrade_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>

// The product key as an in-memory double; `exists` false makes the key
// impossible to open.
struct FakeRegistry {
    // When false, OpenProductKey returns null, as for a key that cannot be opened.
    bool exists = true;
    std::map<std::string, CString> texts;
    std::map<std::string, int> numbers;
};
static FakeRegistry g_registry;
static CUpgradeSettings g_settings;

CUpgradeSettings& AppSettings()
{
    return g_settings;
}

std::unique_ptr<ProductKey> OpenProductKey()
{
    class FakeKey : public ProductKey {
    public:
        // A missing name reads as an empty text, and a missing number as 0.
        CString ReadText(const char* name) const override
        {
            auto found = g_registry.texts.find(name);
            return found == g_registry.texts.end() ? CString() : found->second;
        }
        int ReadNumber(const char* name) const override
        {
            auto found = g_registry.numbers.find(name);
            return found == g_registry.numbers.end() ? 0 : found->second;
        }
    };
    if (!g_registry.exists)
        return nullptr;
    return std::make_unique<FakeKey>();
}

namespace {

class UpgradeSettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/upgrade_settings_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_iniPath = m_dir + "/Bresmont.ini";
        // Resets both globals so that no registry value or setting from an earlier test carries
        // over.
        g_registry = FakeRegistry();
        g_registry.texts["AppPath"] = m_dir.c_str();
        g_settings = CUpgradeSettings();
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + m_dir + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    void WriteIni(const std::string& bytes) { std::ofstream(m_iniPath, std::ios::binary) << bytes; }
    std::string ReadIni()
    {
        std::ifstream in(m_iniPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool IniExists() { return access(m_iniPath.c_str(), F_OK) == 0; }

    std::string m_dir;
    std::string m_iniPath;
};

TEST(DefaultVersionURL, IsHttpOnTheCatalogueHost)
{
    std::string url = DefaultVersionURL().str();
    const std::string scheme = "http://", path = "/version/version.php";
    ASSERT_GT(url.size(), scheme.size() + path.size());
    EXPECT_EQ(url.substr(0, scheme.size()), scheme);
    EXPECT_EQ(url.substr(url.size() - path.size()), path);
    // The first '/' after the scheme starts the fixed path, so the host part holds no slash.
    EXPECT_EQ(url.find('/', scheme.size()), url.size() - path.size());
}

TEST_F(UpgradeSettingsTest, LoadSettingsTakesTheUrlOrWritesTheDefaultBack)
{
    const std::string d = DefaultVersionURL().str();
    // "VersionURL = " names a different entry, so the value comes from the second line with its
    // blanks trimmed. The file stays exactly as written, comment included.
    const std::string commented =
        "; product settings\r\n[Upgrade]\r\nVersionURL = \r\n\r\nVersionURL= http://a/v.php \r\n";
    struct Case {
        const char* what;
        std::string file;
        std::string url;
        std::string saved;  // the file afterwards
    } cases[] = {
        {"configured URL: the file is not rewritten", commented, "http://a/v.php", commented},
        {"empty value replaced in place", "[Main]\r\nx=1\r\n[Upgrade]\r\nVersionURL=\r\nKeep=1\r\n", d,
         "[Main]\r\nx=1\r\n\r\n[Upgrade]\r\nVersionURL=" + d + "\r\nKeep=1\r\n\r\n"},
        {"blanks before = make another name", "[Upgrade]\r\nVersionURL = x\r\n", d,
         "[Upgrade]\r\nVersionURL =x\r\nVersionURL=" + d + "\r\n\r\n"},
        {"section names compare with case; comments go", "; c\r\n[upgrade]\r\nVersionURL=x\r\n", d,
         "[upgrade]\r\nVersionURL=x\r\n\r\n[Upgrade]\r\nVersionURL=" + d + "\r\n\r\n"},
        {"entry names compare with case", "[Upgrade]\r\nversionurl=x\r\n", d,
         "[Upgrade]\r\nversionurl=x\r\nVersionURL=" + d + "\r\n\r\n"},
        {"empty file", "", d, "[Upgrade]\r\nVersionURL=" + d + "\r\n\r\n"},
    };
    // Writing the default back rewrites the whole file. Comments go and each section ends with a
    // blank line. A value loses the blanks after '=', while a name keeps its own. A missing
    // [Upgrade] section or entry is added last, with section and entry names compared
    // case-sensitively.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteIni(c.file);
        CUpgradeSettings settings;
        settings.LoadSettings();
        EXPECT_EQ(settings.m_strVersionURL.str(), c.url);
        EXPECT_EQ(ReadIni(), c.saved);
    }
}

// Anything other than digits with surrounding blanks in 1..3600 falls back to 30. That includes
// "0", a sign, a fraction, a suffix and a number too large for any integer type.
TEST(ParseDownloadTimeout, TakesWholeSecondsFromOneToAnHour)
{
    struct Case {
        const char* text;
        int seconds;
    } cases[] = {
        {"5", 5}, {" 45 ", 45}, {"1", 1}, {"3600", 3600}, {"0030", 30},
        {"", 30}, {"0", 30}, {"3601", 30}, {"-5", 30}, {"10s", 30}, {"1.5", 30},
        {"99999999999999999999", 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDownloadTimeout(c.text), c.seconds) << '"' << c.text << '"';
}

TEST_F(UpgradeSettingsTest, TimeoutIsReadWithoutRewritingTheFile)
{
    const std::string file = "[Upgrade]\r\nVersionURL=http://a/v.php\r\nTimeout=7\r\n";
    WriteIni(file);
    CUpgradeSettings settings;
    settings.LoadSettings();
    EXPECT_EQ(settings.m_nDownloadTimeout, 7);
    // Reading the timeout never rewrites the file, unlike an empty URL.
    EXPECT_EQ(ReadIni(), file);

    WriteIni("[Upgrade]\r\nVersionURL=http://a/v.php\r\n");
    CUpgradeSettings withoutEntry;
    withoutEntry.LoadSettings();
    EXPECT_EQ(withoutEntry.m_nDownloadTimeout, CUpgradeSettings::kDefaultDownloadTimeout);
}

TEST_F(UpgradeSettingsTest, WithoutAFileTheDefaultIsUsedAndNothingCreated)
{
    // Without an ini file, or without a key to locate its folder, the default URL is used and no
    // file is created.
    for (bool keyExists : {true, false}) {
        SCOPED_TRACE(keyExists ? "file missing" : "product key missing");
        g_registry.exists = keyExists;
        CUpgradeSettings settings;
        settings.LoadSettings();
        EXPECT_EQ(settings.m_strVersionURL, DefaultVersionURL());
        EXPECT_FALSE(IniExists());
    }
}

TEST_F(UpgradeSettingsTest, ReadAppPathLeavesTheTextAloneWithoutAKey)
{
    CString path = "as passed";
    ReadAppPath(path);
    // With a key, the path becomes the stored AppPath, here the temporary folder.
    EXPECT_EQ(path.str(), m_dir);

    g_registry.exists = false;
    path = "as passed";
    ReadAppPath(path);
    EXPECT_EQ(path, "as passed");
}

TEST_F(UpgradeSettingsTest, ReadProductInfoKeepsTheLowByteOfTheProductId)
{
    struct Case {
        int stored;
        int productId;
    } cases[] = {{7, 7}, {300, 44}, {255, 255}, {256, 0}, {-1, 255}};
    g_registry.texts["Product"] = "Bresmont";
    g_registry.texts["Version"] = "2";
    g_registry.texts["Build"] = "0118";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        g_registry.numbers["ProductID"] = c.stored;
        CVersionInfo info;
        ReadProductInfo(info);
        EXPECT_EQ(info.m_strProduct, "Bresmont");
        EXPECT_EQ(info.m_strVersion, "2");
        EXPECT_EQ(info.m_strBuild, "0118");
        // The id lands in the shared settings, not in the CVersionInfo.
        EXPECT_EQ(AppSettings().m_nProductID, c.productId);
    }
}

TEST_F(UpgradeSettingsTest, ReadProductInfoChangesNothingWithoutAKey)
{
    g_registry.exists = false;
    AppSettings().m_nProductID = 9;
    CVersionInfo info;
    info.m_strProduct = "p";
    info.m_strVersion = "v";
    info.m_strBuild = "b";
    ReadProductInfo(info);
    EXPECT_EQ(info.m_strProduct, "p");
    EXPECT_EQ(info.m_strVersion, "v");
    EXPECT_EQ(info.m_strBuild, "b");
    // Without a key, neither the info nor the shared product id is touched.
    EXPECT_EQ(AppSettings().m_nProductID, 9);
}

}  // namespace

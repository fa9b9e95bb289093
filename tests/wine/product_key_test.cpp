/*
 * Tests reading the product's registry key under HKEY_CURRENT_USER: which value types and sizes
 * the text and number readers accept, product info, a missing key that leaves the application path
 * as passed, and the default version URL written into the ini file found through AppPath. The
 * fixture deletes the key and its parent before and after each test, so every test starts from a
 * freshly created, empty key. AppSettings here hands out one global settings object.
 */
#include "product_key.h"
#include "upgrade_settings.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

static CUpgradeSettings g_settings;

CUpgradeSettings& AppSettings()
{
    return g_settings;
}

namespace {

const char kParentPath[] = "SOFTWARE\\Quenzel R&D";
const char kKeyPath[] = "SOFTWARE\\Quenzel R&D\\Halvik";

// Seeds the product key in the test prefix and removes it again.
class ProductKeyTest : public testing::Test {
protected:
    void SetUp() override
    {
        RemoveKey();
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &m_hKey, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override
    {
        RegCloseKey(m_hKey);
        RemoveKey();
    }

    static void RemoveKey()
    {
        // Child before parent, because RegDeleteKeyA cannot delete a key that still has subkeys;
        // failures, such as an absent key, are ignored.
        RegDeleteKeyA(HKEY_CURRENT_USER, kKeyPath);
        RegDeleteKeyA(HKEY_CURRENT_USER, kParentPath);
    }

    void SetRaw(const char* name, DWORD type, const void* data, DWORD size)
    {
        // Writes the bytes exactly as given, so cases can store values without a terminator or of
        // the wrong type.
        ASSERT_EQ(RegSetValueExA(m_hKey, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    }
    void SetText(const char* name, const std::string& text)
    {
        SetRaw(name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
    }
    void SetNumber(const char* name, DWORD number) { SetRaw(name, REG_DWORD, &number, sizeof number); }

    HKEY m_hKey = nullptr;
};

TEST_F(ProductKeyTest, ReadTextTakesWholeRegSzValuesOfAtMost99Bytes)
{
    const std::string big5 = "C:\\升級精靈\\許功";  // trail bytes 0x5C stay as they are
    struct Case {
        const char* what;
        DWORD type;
        std::string bytes;  // stored exactly, terminator included when wanted
        std::string text;
    } cases[] = {
        {"99 bytes", REG_SZ, std::string(99, 'a') + '\0', std::string(99, 'a')},
        {"100 bytes", REG_SZ, std::string(100, 'a') + '\0', ""},
        {"Big5 unchanged", REG_SZ, big5 + '\0', big5},
        {"empty", REG_SZ, std::string(1, '\0'), ""},
        {"stored without terminator", REG_SZ, "abc", "abc"},
        {"100 bytes without terminator", REG_SZ, std::string(100, 'a'), ""},
        {"number", REG_DWORD, std::string("\x07\0\0\0", 4), ""},
        {"expandable text", REG_EXPAND_SZ, std::string("abc\0", 4), ""},
    };
    // The limit is 99 characters plus terminator. 100 characters are refused with or without a
    // terminator, a short value stored without one is still read, and types other than REG_SZ,
    // REG_EXPAND_SZ included, give empty text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetRaw("AppPath", c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
        // The key is reopened after each overwrite, so every case reads the value just stored.
        std::unique_ptr<ProductKey> key = OpenProductKey();
        ASSERT_TRUE(key);
        EXPECT_EQ(key->ReadText("AppPath").str(), c.text);
        EXPECT_EQ(key->ReadText("Missing"), "");
    }
}

TEST_F(ProductKeyTest, ReadNumberTakesRegDwordValuesOnly)
{
    struct Case {
        const char* what;
        DWORD type;
        std::string bytes;
        int number;
    } cases[] = {
        {"dword", REG_DWORD, std::string("\x2C\x01\0\0", 4), 300},
        {"text", REG_SZ, std::string("7\0", 2), 0},
        {"binary", REG_BINARY, std::string("\x07\0\0\0", 4), 0},
        {"short dword", REG_DWORD, std::string("\x07", 1), 0},
    };
    // REG_DWORD is little-endian: bytes 2C 01 00 00 are 0x012C = 300. Text, binary and a one-byte
    // DWORD all read as 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetRaw("ProductID", c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
        std::unique_ptr<ProductKey> key = OpenProductKey();
        ASSERT_TRUE(key);
        EXPECT_EQ(key->ReadNumber("ProductID"), c.number);
        EXPECT_EQ(key->ReadNumber("Missing"), 0);
    }
}

TEST_F(ProductKeyTest, ReadProductInfoFromTheRegistry)
{
    SetText("Product", "Bresmont");
    SetText("Version", "2");
    SetText("Build", "0118");
    SetNumber("ProductID", 300);
    CVersionInfo info;
    ReadProductInfo(info);
    EXPECT_EQ(info.m_strProduct, "Bresmont");
    EXPECT_EQ(info.m_strVersion, "2");
    EXPECT_EQ(info.m_strBuild, "0118");
    EXPECT_EQ(AppSettings().m_nProductID, 44);
}

TEST_F(ProductKeyTest, MissingKeyLeavesTheTextAsPassed)
{
    // The fixture's handle is closed and cleared before the key is deleted, so nothing holds it
    // open.
    RegCloseKey(m_hKey);
    m_hKey = nullptr;
    RemoveKey();
    EXPECT_FALSE(OpenProductKey());
    CString path = "as passed";
    ReadAppPath(path);
    EXPECT_EQ(path, "as passed");
}

TEST_F(ProductKeyTest, LoadSettingsWritesTheDefaultIntoTheInstalledIniFile)
{
    char temp[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
    // GetTempPathA returns the path with a trailing backslash, so the name can be appended
    // directly.
    const std::string dir = std::string(temp) + "product_key_test";
    // Its result is ignored, so a directory left from an earlier run is reused.
    CreateDirectoryA(dir.c_str(), nullptr);
    const std::string ini = dir + "\\Bresmont.ini";
    std::ofstream(ini, std::ios::binary) << "; settings\r\n[Upgrade]\r\nVersionURL=\r\n";
    SetText("AppPath", dir);

    CUpgradeSettings settings;
    settings.LoadSettings();

    EXPECT_EQ(settings.m_strVersionURL, DefaultVersionURL());
    std::ifstream in(ini, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // Closed before DeleteFileA, so the file is no longer open when it is removed.
    in.close();
    EXPECT_EQ(bytes, "[Upgrade]\r\nVersionURL=" + DefaultVersionURL().str() + "\r\n\r\n");
    DeleteFileA(ini.c_str());
    RemoveDirectoryA(dir.c_str());
}

}  // namespace

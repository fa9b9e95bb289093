// The catalogue query against the test server, through the real WinInet
// client.
#include "version_catalog.h"

#include "platform/inet/robot_internet.h"
#include "settings/upgrade_settings.h"

#include "unused_local_port.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// One settings object for the whole program, built on the first call. SetUp sets its product ID
// before every test.
CUpgradeSettings& AppSettings()
{
    static CUpgradeSettings settings;
    return settings;
}

namespace {

// "尚" (A9 7C) ends in the byte of "|"; it must come through whole.
const char kBody[] = "1|3|12,Bresmont,2.1,305,U21,a|12,Bresmont,2.2,310,U22;M22,b|12,尚,9.0,1,US,c|"
                     "7,Bresmont,9.9,999,UX,d";

// An unset variable gives "", which SetUp treats as running without the test server.
std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Url(const std::string& pathAndQuery)
{
    return "http://127.0.0.1:" + Env("KELVARIN_TEST_PORT") + pathAndQuery;
}

void Serve(const char* directory, const char* file, const std::string& body)
{
    std::string path = Env("KELVARIN_TEST_ROOT") + "\\" + directory;
    // A failure because the folder already exists is ignored, so every SetUp can call this.
    CreateDirectoryA(path.c_str(), nullptr);
    path += std::string("\\") + file;
    // Binary mode writes the body byte for byte, with no newline translation.
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr) << path;
    std::fwrite(body.data(), 1, body.size(), out);
    std::fclose(out);
}

// Counts every matching line, so a query sent twice gives 2 rather than true.
int RequestsFor(const std::string& requestLine)
{
    std::ifstream log(Env("KELVARIN_TEST_ROOT") + "\\requests.log");
    int count = 0;
    for (std::string line; std::getline(log, line);)
        count += line == requestLine;
    return count;
}

std::vector<std::string> Products(const CVersionCatalog& catalog)
{
    std::vector<std::string> products;
    for (int i = 0; i < catalog.m_offers.GetCount(); ++i) {
        const CVersionInfo* offer = catalog.m_offers.GetAt(catalog.m_offers.FindIndex(i));
        products.push_back(offer->m_strProduct.str() + " " + offer->m_strVersion.str() + " " +
                           offer->m_strPackageURLs.str());
    }
    return products;
}

class CatalogueQuery : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Env("KELVARIN_TEST_PORT").empty()) << "run under tools/with-test-server";
        // Only the three offers in kBody that start with 12 are kept; the one starting with 7 is
        // dropped, which is why a good answer gives 3 offers.
        AppSettings().m_nProductID = 12;
        // Short enough that the silent-service case ends soon.
        CRobotInternet::SetTimeout(2000);
        // Both files are written afresh before each test.
        Serve("version", "version.php", kBody);
        Serve("version", "error.html", "<html><body>Service unavailable</body></html>");
    }
};

TEST_F(CatalogueQuery, OneGetFetchesTheOffersOfTheInstalledProduct)
{
    CVersionCatalog catalog;
    // A result of 1 means success. The "?one" query keeps the request line apart from other tests'
    // lines in the log.
    ASSERT_EQ(catalog.QueryCatalog(CString(Url("/version/version.php?one").c_str())), 1);
    // After SortOffers(TRUE) the 9.0 offer comes first, then 2.2, then 2.1.
    catalog.SortOffers(TRUE);
    EXPECT_EQ(Products(catalog), (std::vector<std::string>{"尚 9.0 US", "Bresmont 2.2 U22;M22", "Bresmont 2.1 U21"}));
    EXPECT_EQ(RequestsFor("GET /version/version.php?one HTTP/1.1"), 1);
}

TEST_F(CatalogueQuery, OnlyAWholeSuccessfulAnswerCounts)
{
    // A body sent without a length, through a redirect or slowly still counts whole. A missing
    // file, an error status, a body cut at 40 bytes or an HTML page gives 0 and no offers.
    struct Case {
        const char* pathAndQuery;
        int result;
        int offers;
    } cases[] = {
        {"/version/version.php?nolength=1", 1, 3},
        {"/version/version.php?redirect=/version/version.php", 1, 3},
        {"/version/version.php?rate=64", 1, 3},
        {"/version/missing.php", 0, 0},
        {"/version/version.php?status=404", 0, 0},
        {"/version/version.php?status=500", 0, 0},
        {"/version/version.php?cut=40", 0, 0},
        {"/version/error.html", 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh catalogue per case keeps offers from an earlier case out of the count.
        CVersionCatalog catalog;
        EXPECT_EQ(catalog.QueryCatalog(CString(Url(c.pathAndQuery).c_str())), c.result) << c.pathAndQuery;
        EXPECT_EQ(catalog.m_offers.GetCount(), c.offers) << c.pathAndQuery;
    }
}

TEST_F(CatalogueQuery, UnreachableOrUnusableUrlGivesNoOffers)
{
    std::string port = Env("KELVARIN_TEST_PORT");
    // A port nothing listens on, another scheme, no scheme, and text that is no URL.
    std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(UnusedLocalPort()) + "/version/version.php",
        "ftp://127.0.0.1:" + port + "/version/version.php",
        "127.0.0.1:" + port + "/version/version.php",
        "not a url",
    };
    for (const std::string& url : urls) {
        CVersionCatalog catalog;
        EXPECT_EQ(catalog.QueryCatalog(CString(url.c_str())), 0) << url;
        EXPECT_EQ(catalog.m_offers.GetCount(), 0) << url;
    }
}

TEST_F(CatalogueQuery, SilentServiceIsGivenUpOn)
{
    CVersionCatalog catalog;
    // The server holds its answer for 8000 ms, beyond the 2000 ms time-out set in SetUp, so the
    // query gives up with 0.
    EXPECT_EQ(catalog.QueryCatalog(CString(Url("/version/version.php?delay=8000").c_str())), 0);
    EXPECT_EQ(catalog.m_offers.GetCount(), 0);
}

}  // namespace

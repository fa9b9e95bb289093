/*
 * Tests CVersionCatalog against an in-memory service. The answer is "|"-separated: a status, a
 * second field, then offers of up to six ","-separated sub-fields, filtered by the product id in
 * AppSettings and by the installed product name. AppSettings, OpenProductKey and
 * CRobotInternet::httpGet are defined here, so QueryCatalog's request is answered from g_service.
 * SetUp resets the product id and g_service before each test. Further tests cover sort order and
 * stability against a neighbour-exchange reference, the offer cap, the heap peak on answers as
 * large as the body cap, and CopyOffer.
 */
#include "version_catalog.h"

#include "heap_peak.h"

#include "platform/inet/robot_internet.h"
#include "platform/registry/product_key.h"
#include "settings/upgrade_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

// A function-local static, so every test shares one settings object. SetUp sets its product id
// back to 12, and ParseEdgeCases changes it case by case.
CUpgradeSettings& AppSettings()
{
    static CUpgradeSettings settings;
    return settings;
}

std::unique_ptr<ProductKey> OpenProductKey()
{
    return nullptr;
}

namespace {

// The catalogue service as the query sees it.
struct FakeService {
    // Nonzero means success, which httpGet reports as status 200 with reason "ok". Zero gives
    // status 0 with reason "failed", and httpGet returns this value as its result.
    int result = 1;
    CString body;
    std::vector<std::string> urls;  // one per httpGet
} g_service;

}  // namespace

// Records the URL asked for, then answers with the current body and result, so a test can check
// both the answer and the request.
int CRobotInternet::httpGet(const CString& url, CString& response, int& status, CString& reason)
{
    g_service.urls.push_back(url.str());
    response = g_service.body;
    status = g_service.result ? 200 : 0;
    reason = g_service.result ? "ok" : "failed";
    return g_service.result;
}

namespace {

// "尚" is A9 7C in Big5: its trail byte is the byte of "|".
const char kTrailBar[] = "\xA9\x7C";

// Writes the id and the five texts joined by ",", in the same form as an offer in a body, so the
// expected lists read like the bodies that produced them.
std::string Describe(const CVersionInfo& offer)
{
    return std::to_string(offer.m_nProductID) + "," + offer.m_strProduct.str() + "," + offer.m_strVersion.str() +
           "," + offer.m_strBuild.str() + "," + offer.m_strPackageURLs.str() + "," + offer.m_strExtra.str();
}

// The offers by position, as the version page reads them.
std::vector<std::string> Offers(const CVersionCatalog& catalog)
{
    std::vector<std::string> offers;
    for (int i = 0; i < catalog.m_offers.GetCount(); ++i)
        offers.push_back(Describe(*catalog.m_offers.GetAt(catalog.m_offers.FindIndex(i))));
    return offers;
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 12 matches the product id in most test bodies. Resetting g_service keeps an earlier
        // test's body or recorded URLs from leaking in.
        AppSettings().m_nProductID = 12;
        g_service = FakeService();
    }
};

// Status 1 is parsed, the id 7 offer is dropped by product id, and the "Other" offer is dropped by
// name. The three kept offers stay in body order until SortOffers(TRUE) puts them in descending
// version order: 2.2, 2.1, 2.0.
TEST_F(CatalogueTest, WorkedExample)
{
    CVersionCatalog catalog;
    catalog.SetProductName("Bresmont");
    CString body = "1|3|12,Bresmont,2.1,305,U21,a|12,Bresmont,2.2,310,U22;M22,b|12,Bresmont,2.0,290,U20,c|"
                   "7,Bresmont,9.9,999,UX,d|12,Other,3.0,1,UO,e";
    ASSERT_EQ(catalog.ParseCatalog(body), 1);
    EXPECT_EQ(Offers(catalog), (std::vector<std::string>{
                                   "12,Bresmont,2.1,305,U21,a",
                                   "12,Bresmont,2.2,310,U22;M22,b",
                                   "12,Bresmont,2.0,290,U20,c",
                               }));
    catalog.SortOffers(TRUE);
    EXPECT_EQ(Offers(catalog), (std::vector<std::string>{
                                   "12,Bresmont,2.2,310,U22;M22,b",
                                   "12,Bresmont,2.1,305,U21,a",
                                   "12,Bresmont,2.0,290,U20,c",
                               }));
}

// The status is read as a leading number: " 1" and "1abc" pass, and 2 or more succeeds but yields
// no offers. Beyond six, sub-fields are dropped, and a trailing "\r\n" stays in the last one. A
// blank before the id passes, while blanks in the name are kept. An empty installed name turns off
// the name filter, and an empty offer reads as id 0, which passes only when the product id is 0.
TEST_F(CatalogueTest, ParseEdgeCases)
{
    const CString offer = "12,Bresmont,2.1,305,u,a";
    const std::string stored = "12,Bresmont,2.1,305,u,a";
    struct Case {
        CString body;
        int productID;
        CString installedName;
        int result;
        std::vector<std::string> offers;
    } cases[] = {
        // Status field.
        {"1", 12, "Bresmont", 1, {}},
        {"1|x", 12, "Bresmont", 1, {}},
        {"2|x|" + offer, 12, "Bresmont", 1, {}},
        {"0|x|" + offer, 12, "Bresmont", 0, {}},
        {"0|", 12, "Bresmont", 0, {}},
        {"-1|x|" + offer, 12, "Bresmont", 0, {}},
        {"abc|x|" + offer, 12, "Bresmont", 0, {}},
        {"<html>error</html>", 12, "Bresmont", 0, {}},
        {"", 12, "Bresmont", 0, {}},
        {"|x|" + offer, 12, "Bresmont", 0, {}},
        {" 1|x|" + offer, 12, "Bresmont", 1, {stored}},
        {"1abc|x|" + offer, 12, "Bresmont", 1, {stored}},
        // Too large for an int: still "2 or more", not a wrapped value.
        {"99999999999|x|" + offer, 12, "Bresmont", 1, {}},
        // Sub-fields.
        {"1|x|12,Bresmont,2.1,305,u1;u2,a", 12, "Bresmont", 1, {"12,Bresmont,2.1,305,u1;u2,a"}},
        {"1|x|12,Bresmont,2.1,305,u,a,seven,eight", 12, "Bresmont", 1, {stored}},
        {"1|x|" + offer + "\r\n", 12, "Bresmont", 1, {stored + "\r\n"}},
        {"1|x| 12,Bresmont ,2.1,305,u,a", 12, "", 1, {"12,Bresmont ,2.1,305,u,a"}},
        // Fewer than six sub-fields: the missing ones are empty.
        {"1|x|12,Bresmont,2.1", 12, "Bresmont", 1, {"12,Bresmont,2.1,,,"}},
        {"1|x|12", 12, "Bresmont", 1, {}},
        {"1|x|12", 12, "", 1, {"12,,,,,"}},
        {"1|x||" + offer, 12, "", 1, {stored}},
        {"1|x||", 0, "", 1, {"0,,,,,"}},
        // Filters: product id, then product name (exact, with case).
        {"1|x|7,Bresmont,2.1,305,u,a|" + offer, 12, "Bresmont", 1, {stored}},
        {"1|x|12,bresmont,2.1,305,u,a", 12, "Bresmont", 1, {}},
        {"1|x|12,A,1,1,u,a|12,B,1,1,u,b|7,C,1,1,u,c", 12, "", 1, {"12,A,1,1,u,a", "12,B,1,1,u,b"}},
        // 2^32 + 12 must not pass as product 12.
        {"1|x|4294967308,Bresmont,2.1,305,u,a", 12, "Bresmont", 1, {}},
        // A Big5 name whose trail byte is "|" survives the split at "|".
        {CString("1|x|12,") + kTrailBar + "X,2.1,305,u,a", 12, CString(kTrailBar) + "X", 1,
         {std::string("12,") + kTrailBar + "X,2.1,305,u,a"}},
    };
    // Each case sets its own product id and uses a fresh catalogue, so no case sees offers from
    // another.
    for (const Case& c : cases) {
        AppSettings().m_nProductID = c.productID;
        CVersionCatalog catalog;
        catalog.SetProductName(c.installedName);
        EXPECT_EQ(catalog.ParseCatalog(c.body), c.result) << "body: " << c.body.str();
        EXPECT_EQ(Offers(catalog), c.offers) << "body: " << c.body.str();
    }
}

// A second parse adds to the offers already held; ParseCatalog does not clear the list first.
TEST_F(CatalogueTest, ParseAppendsToWhatTheListHolds)
{
    CVersionCatalog catalog;
    ASSERT_EQ(catalog.ParseCatalog("1|x|12,A,1,1,u,a"), 1);
    ASSERT_EQ(catalog.ParseCatalog("1|x|12,B,1,1,u,b"), 1);
    EXPECT_EQ(Offers(catalog), (std::vector<std::string>{"12,A,1,1,u,a", "12,B,1,1,u,b"}));
}

// The keys are product, version and build, compared as text, so descending puts "9.0" above "10.0"
// and "31" above "3" above "290". Equal keys keep body order in both directions: "first",
// "second", "fourth" stay in that order. The 0xA9 lead byte ranks above "z". An answer with no
// offers sorts to an empty list.
TEST_F(CatalogueTest, SortComparesTextsAndKeepsBodyOrderOfEqualKeys)
{
    struct Case {
        CString body;
        BOOL descending;
        std::vector<std::string> extras;  // the offers' last sub-field, in sorted order
    } cases[] = {
        {"1|x|12,P,1.0,1,u,first|12,P,1.0,1,u,second|12,P,2.0,1,u,third|12,P,1.0,1,u,fourth", TRUE,
         {"third", "first", "second", "fourth"}},
        {"1|x|12,P,1.0,1,u,first|12,P,1.0,1,u,second|12,P,2.0,1,u,third|12,P,1.0,1,u,fourth", FALSE,
         {"first", "second", "fourth", "third"}},
        {"1|x|12,P,10.0,1,u,ten|12,P,9.0,1,u,nine", TRUE, {"nine", "ten"}},
        {"1|x|12,P,2.0,290,u,b290|12,P,2.0,31,u,b31|12,P,2.0,3,u,b3", TRUE, {"b31", "b3", "b290"}},
        {"1|x|12,A,9,9,u,a|12,B,1,1,u,b|12,A,9,10,u,c", TRUE, {"b", "a", "c"}},
        {"1|x|12,A,9,9,u,a|12,B,1,1,u,b|12,A,9,10,u,c", FALSE, {"c", "a", "b"}},
        // A double-byte character compares by its two-byte value.
        {CString("1|x|12,P,") + kTrailBar + ",1,u,big5|12,P,z,1,u,ascii", TRUE, {"big5", "ascii"}},
        {"1|x", TRUE, {}},
    };
    for (const Case& c : cases) {
        CVersionCatalog catalog;
        ASSERT_EQ(catalog.ParseCatalog(c.body), 1);
        catalog.SortOffers(c.descending);
        std::vector<std::string> extras;
        for (int i = 0; i < catalog.m_offers.GetCount(); ++i)
            extras.push_back(catalog.m_offers.GetAt(catalog.m_offers.FindIndex(i))->m_strExtra.str());
        EXPECT_EQ(extras, c.extras) << "body: " << c.body.str();
    }
}

// The neighbour-exchanging sort that the order is defined by.
void BubbleSortDescending(std::vector<CVersionInfo>& offers)
{
    // The keys are compared in order: product, then version, then build; the first one that
    // differs decides.
    auto less = [](const CVersionInfo& a, const CVersionInfo& b) {
        if (a.m_strProduct.Compare(b.m_strProduct) != 0)
            return a.m_strProduct.Compare(b.m_strProduct) < 0;
        if (a.m_strVersion.Compare(b.m_strVersion) != 0)
            return a.m_strVersion.Compare(b.m_strVersion) < 0;
        return a.m_strBuild.Compare(b.m_strBuild) < 0;
    };
    const int count = static_cast<int>(offers.size());
    // A swap happens only when the left offer is strictly less, so equal neighbours never change
    // places. That makes this reference stable, and the test holds SortOffers(TRUE) to its order,
    // ties included.
    for (int k = 0; k < count - 1; ++k)
        for (int i = 0; i <= count - k - 2; ++i)
            if (less(offers[i], offers[i + 1]))
                std::swap(offers[i], offers[i + 1]);
}

TEST_F(CatalogueTest, SortMatchesNeighbourExchangeOrder)
{
    // The keys include the empty text, prefixes of each other, digits against dots, letters
    // differing only in case, and double-byte keys, one of which is a prefix of another.
    const char* keys[] = {"", "1", "10", "1.0", "9", "2.1", "A", "a", kTrailBar, "\xA4\x40", "\xA4\x40" "1"};
    // A fixed seed builds the same 400 offers on every run, so a failure can be repeated.
    std::mt19937 random(2025);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(keys)) - 1);
    CString body = "1|x";
    std::vector<CVersionInfo> expected;
    for (int i = 0; i < 400; ++i) {
        CVersionInfo offer;
        offer.m_nProductID = 12;
        // When pick % 3 is nonzero, the product is the common name, so in most pairs version and
        // build decide the order.
        offer.m_strProduct = pick(random) % 3 ? "Bresmont" : keys[pick(random)];
        offer.m_strVersion = keys[pick(random)];
        offer.m_strBuild = keys[pick(random)];
        offer.m_strPackageURLs = "u";
        // The extra sub-field holds the offer's index, so each offer's place can be traced in the
        // result.
        offer.m_strExtra = CString(std::to_string(i));
        body += "|12," + offer.m_strProduct + "," + offer.m_strVersion + "," + offer.m_strBuild + ",u," +
                offer.m_strExtra;
        expected.push_back(offer);
    }
    BubbleSortDescending(expected);

    CVersionCatalog catalog;
    ASSERT_EQ(catalog.ParseCatalog(body), 1);
    catalog.SortOffers(TRUE);
    std::vector<std::string> wanted;
    for (const CVersionInfo& offer : expected)
        wanted.push_back(Describe(offer));
    EXPECT_EQ(Offers(catalog), wanted);
}

// Parses kMaxOffers + 500 offers and keeps the first kMaxOffers in body order. The expected back,
// extra "999", holds only if kMaxOffers is 1000.
TEST_F(CatalogueTest, KeepsAtMostTheFirstThousandOffers)
{
    CString body = "1|x";
    for (int i = 0; i < CVersionCatalog::kMaxOffers + 500; ++i)
        body += "|12,Bresmont,1,1,u," + CString(std::to_string(i));
    CVersionCatalog catalog;
    catalog.SetProductName("Bresmont");
    ASSERT_EQ(catalog.ParseCatalog(body), 1);
    ASSERT_EQ(catalog.m_offers.GetCount(), CVersionCatalog::kMaxOffers);
    EXPECT_EQ(Offers(catalog).front(), "12,Bresmont,1,1,u,0");
    EXPECT_EQ(Offers(catalog).back(), "12,Bresmont,1,1,u,999");
}

// `unit` repeated as often as it fits in `size` bytes.
std::string Repeat(const std::string& unit, std::size_t size)
{
    // Doubling the text while twice its length still fits keeps the number of appends logarithmic.
    // The final append adds only whole units. For example, unit "ab" with size 7 doubles to
    // "abab", then appends (7 - 4) / 2 * 2 = 2 characters, giving "ababab".
    std::string text = unit;
    while (text.size() * 2 <= size)
        text += text;
    text.append(text, 0, (size - text.size()) / unit.size() * unit.size());
    return text;
}

// Answers as large as the body cap, each hostile in its own way: the query
// and the sort together hold less than 256 MiB at their peak, answer
// included, and keep at most kMaxOffers offers.
TEST_F(CatalogueTest, AnyAnswerWithinTheBodyCapStaysUnder256MiB)
{
    // Each body is its head plus repeated units, which together stay within these 64 MiB.
    const std::size_t kBodyCap = 64u << 20;
    // Each unit of this case is "|" plus 65017 bytes. (64 MiB - 3) / 65018 is about 1032 offers,
    // more than kMaxOffers, so the cap must act here as well.
    const std::string longOffer = "12,Bresmont,1," + std::string(40000, 'b') + ",u," + std::string(25000, 'e');
    struct Case {
        const char* what;
        std::string head;
        std::string unit;  // repeated up to the cap
    } cases[] = {
        {"21 million offers \"12\"", "1|x|", "12|"},
        {"one offer of commas", "1|x|12", ","},
        {"a thousand offers of 64 KiB", "1|x", "|" + longOffer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_service = FakeService();
        g_service.body = CString(c.head + Repeat(c.unit, kBodyCap - c.head.size()));
        {
            CVersionCatalog catalog;
            catalog.SetProductName("");
            // The peak is reset after the fake answer has been built, so the span it measures
            // starts at the query and ends after the sort.
            ResetHeapPeak();
            // Port 1 is never contacted: httpGet is answered from g_service, which only records
            // the URL.
            EXPECT_EQ(catalog.QueryCatalog("http://127.0.0.1:1/version/version.php"), 1);
            catalog.SortOffers(TRUE);
            EXPECT_LT(HeapPeakSinceReset(), 256u << 20);
            EXPECT_LE(catalog.m_offers.GetCount(), CVersionCatalog::kMaxOffers);
        }
        // Resetting again releases the 64 MiB body as soon as the case ends, rather than keeping
        // it until the next SetUp.
        g_service = FakeService();
    }
}

// The five texts are copied from the source, while the destination keeps its id 3.
TEST_F(CatalogueTest, CopyOfferCopiesTheTextsButNotTheId)
{
    CVersionInfo source{12, "Bresmont", "2.2", "310", "U22;M22", "b"};
    CVersionInfo destination{3, "x", "x", "x", "x", "x"};
    CVersionCatalog::CopyOffer(&destination, &source);
    EXPECT_EQ(Describe(destination), "3,Bresmont,2.2,310,U22;M22,b");
}

// A failed request gives 0 even with a good body. Status 2 gives 1 with no offers, and status 0
// gives 0. Every case makes exactly one request.
TEST_F(CatalogueTest, QueryAsksTheServiceOnceAndParsesItsAnswer)
{
    struct Case {
        CString url;
        int serviceResult;
        CString body;
        int result;
        size_t offers;
    } cases[] = {
        {"http://127.0.0.1:1/version/version.php", 1, "1|x|12,Bresmont,2.1,305,u,a", 1, 1},
        {"http://127.0.0.1:1/version/version.php", 1, "2|x|12,Bresmont,2.1,305,u,a", 1, 0},
        {"http://127.0.0.1:1/version/version.php", 1, "0|x|12,Bresmont,2.1,305,u,a", 0, 0},
        {"http://127.0.0.1:1/version/version.php", 0, "1|x|12,Bresmont,2.1,305,u,a", 0, 0},
        {"", 1, "1|x|12,Bresmont,2.1,305,u,a", 1, 1},
    };
    for (const Case& c : cases) {
        g_service = FakeService();
        g_service.result = c.serviceResult;
        g_service.body = c.body;
        CVersionCatalog catalog;
        catalog.SetProductName("Bresmont");
        EXPECT_EQ(catalog.QueryCatalog(c.url), c.result) << c.body.str();
        EXPECT_EQ(Offers(catalog).size(), c.offers) << c.body.str();
        // An empty URL must make the query ask DefaultVersionURL() instead.
        CString asked = c.url.IsEmpty() ? DefaultVersionURL() : c.url;
        EXPECT_EQ(g_service.urls, std::vector<std::string>{asked.str()});
    }
}

}  // namespace

// Any bytes as the catalogue service's answer (the first byte picks whether
// an installed product name filters the offers): the parse keeps what the
// straightforward reading of the answer keeps, up to the offer limit, and
// the sort orders it newest first, equal keys in the answer's order.
#include "fuzz_check.h"
#include "version_catalog.h"

#include "platform/inet/robot_internet.h"
#include "platform/registry/product_key.h"
#include "settings/upgrade_settings.h"
#include "split_string.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// The one settings object in this program; the target sets its product id before every parse.
CUpgradeSettings& AppSettings()
{
    static CUpgradeSettings settings;
    return settings;
}

// No key opens here, so ReadAppPath and ReadProductInfo leave their outputs as passed.
std::unique_ptr<ProductKey> OpenProductKey()
{
    return nullptr;
}

// Returns 0 with its outputs untouched; answers reach the parser only through ParseCatalog.
int CRobotInternet::httpGet(const CString&, CString&, int&, CString&)
{
    return 0;
}

namespace {

const int kProductID = 12;

// Reads a leading decimal number and clamps it to int, so "99999999999" gives INT_MAX rather than
// wrapping; text without digits gives 0.
int ReadNumber(const CString& text)
{
    return static_cast<int>(std::clamp<long long>(std::strtoll(text, nullptr, 10), INT_MIN, INT_MAX));
}

// Joins all six fields into one string, so comparing descriptions compares every field at once.
std::string Describe(const CVersionInfo& offer)
{
    return std::to_string(offer.m_nProductID) + "," + offer.m_strProduct.str() + "," + offer.m_strVersion.str() +
           "," + offer.m_strBuild.str() + "," + offer.m_strPackageURLs.str() + "," + offer.m_strExtra.str();
}

// The answer read the plain way, every piece split out at once.
std::vector<std::string> ReferenceOffers(const CString& body, const CString& productName, int& result)
{
    std::vector<std::string> offers;
    CStringArray fields;
    SplitString(body, fields, "|");
    const int status = fields.IsEmpty() ? 0 : ReadNumber(fields[0]);
    // A status of 1 or more gives result 1, but only exactly 1 yields offers: "2|x|12,A" reports 1
    // and keeps nothing.
    result = status < 1 ? 0 : 1;
    if (status != 1)
        return offers;
    CStringArray parts;
    // Field 1 is skipped. Each later field is one offer, padded to six parts so that a short offer
    // still has every field.
    for (int i = 2; i < fields.GetSize(); ++i) {
        SplitString(fields[i], parts, ",");
        while (parts.GetSize() < 6)
            parts.Add(CString());
        if (ReadNumber(parts[0]) != kProductID || (!productName.IsEmpty() && productName != parts[1]))
            continue;
        CVersionInfo offer{kProductID, parts[1], parts[2], parts[3], parts[4], parts[5]};
        offers.push_back(Describe(offer));
    }
    return offers;
}

bool IsLess(const CVersionInfo* a, const CVersionInfo* b)
{
    if (int order = a->m_strProduct.Compare(b->m_strProduct))
        return order < 0;
    if (int order = a->m_strVersion.Compare(b->m_strVersion))
        return order < 0;
    return a->m_strBuild.Compare(b->m_strBuild) < 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Byte 0 is needed to choose the name filter.
    if (size == 0)
        return 0;
    AppSettings().m_nProductID = kProductID;
    const CString productName = data[0] & 1 ? "Bresmont" : "";
    const CString body(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

    CVersionCatalog catalog;
    catalog.SetProductName(productName);
    const int result = catalog.ParseCatalog(body);
    int expectedResult = 0;
    std::vector<std::string> expected = ReferenceOffers(body, productName, expectedResult);
    // The parse keeps no more than kMaxOffers, so the reference list is cut to its first that
    // many.
    if (expected.size() > static_cast<std::size_t>(CVersionCatalog::kMaxOffers))
        expected.resize(CVersionCatalog::kMaxOffers);
    Require(result == 0 || result == 1, "the parse result is 0 or 1");
    Require(result == expectedResult, "the parse result is that of the plain reading");

    std::vector<CVersionInfo*> parsed = catalog.m_offers.Items();
    std::vector<std::string> offers;
    for (const CVersionInfo* offer : parsed) {
        Require(offer->m_nProductID == kProductID, "only offers for the installed product id are kept");
        Require(productName.IsEmpty() || offer->m_strProduct == productName,
                "only offers for the installed product name are kept");
        offers.push_back(Describe(*offer));
    }
    Require(offers == expected, "the offers are those of the plain reading, up to the limit");

    // Built before parsed is sorted below, so it records the order of the answer.
    std::map<const CVersionInfo*, std::size_t> answerOrder;
    for (std::size_t i = 0; i < parsed.size(); ++i)
        answerOrder[parsed[i]] = i;
    catalog.SortOffers(TRUE);
    const std::vector<CVersionInfo*>& sorted = catalog.m_offers.Items();
    // Sorting copies of both pointer lists compares them as multisets: every offer is kept once
    // and none is added.
    std::vector<CVersionInfo*> kept = sorted;
    std::sort(kept.begin(), kept.end());
    std::sort(parsed.begin(), parsed.end());
    Require(kept == parsed, "the sort keeps every offer once");
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        Require(!IsLess(sorted[i - 1], sorted[i]), "the sort orders newest first");
        // When neither offer is less, their keys are equal, and they must keep the order they had
        // in the answer.
        if (!IsLess(sorted[i], sorted[i - 1]))
            Require(answerOrder[sorted[i - 1]] < answerOrder[sorted[i]], "equal keys keep the answer's order");
    }
    return 0;
}

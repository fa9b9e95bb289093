/*
 * Fetches the version catalogue over HTTP and turns it into CVersionInfo records in m_offers,
 * which this object owns and deletes in its destructor. QueryCatalog hands the whole body to
 * ParseCatalog. ParseCatalog walks the body with CSplitCursor views and copies text only for
 * offers matching the configured product id and, when set, m_strProductName. The name is only
 * applied while parsing, so SetProductName must come before the query. SortOffers then reorders
 * the list in place.
 */
#include "version_catalog.h"

#include "split_string.h"

#include "platform/inet/robot_internet.h"
#include "settings/upgrade_settings.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <utility>

namespace {

const int kSubFields = 6;

bool IsSpace(char c)
{
    // Space plus the control characters tab through carriage return, the same set isspace uses in
    // the C locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// atoi's reading (leading white space, optional sign, digits up to the first
// non-digit, none gives 0), saturated instead of overflowing.
int ReadNumber(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // One past INT_MAX, kept in a long long so that the negative side can reach exactly INT_MIN.
    const long long beyond = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    // The loop stops once value reaches beyond, so "99999999999" yields 2147483648 and then
    // INT_MAX, while "-99999999999" yields INT_MIN.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && value < beyond; ++at)
        value = std::min(value * 10 + (text[at] - '0'), beyond);
    return static_cast<int>(negative ? std::max(-value, static_cast<long long>(INT_MIN))
                                     : std::min(value, static_cast<long long>(INT_MAX)));
}

CString Text(std::string_view piece)
{
    return CString(std::string(piece));
}

bool IsLess(const CVersionInfo* a, const CVersionInfo* b)
{
    // Orders by product first; version and build only break ties.
    if (int order = a->m_strProduct.Compare(b->m_strProduct))
        return order < 0;
    if (int order = a->m_strVersion.Compare(b->m_strVersion))
        return order < 0;
    return a->m_strBuild.Compare(b->m_strBuild) < 0;
}

}  // namespace

CVersionCatalog::~CVersionCatalog()
{
    // The list owns its records, so each one is deleted before the pointers are dropped.
    for (CVersionInfo* offer : m_offers.Items())
        delete offer;
    m_offers.RemoveAll();
}

void CVersionCatalog::SetProductName(CString name)
{
    m_strProductName = name;
}

int CVersionCatalog::QueryCatalog(CString url)
{
    // An empty URL selects the default catalogue address.
    if (url == "")
        url = DefaultVersionURL();
    CRobotInternet internet;
    CString response, reason;
    int status = 0;
    // A failed request gives 0 without touching m_offers.
    if (!internet.httpGet(url, response, status, reason))
        return 0;
    // Handed over, not copied: the answer may be tens of megabytes.
    return ParseCatalog(std::move(response)) ? 1 : 0;
}

// The answer is walked field by field and only the kept offers' texts are
// copied out of it, so its pieces never exist all at once.
int CVersionCatalog::ParseCatalog(CString body)
{
    CSplitCursor fields(body.str(), "|");
    std::string_view field;
    // An empty body, or a first field with no digits, reads as status 0 and is rejected below.
    const int status = fields.Next(field) ? ReadNumber(field) : 0;
    if (status < 1)
        return FALSE;
    // A status of 2 or more counts as an answer with nothing to offer, so no offers are read.
    if (status > 1)
        return TRUE;
    fields.Next(field);  // field 1 is not read

    const int productID = AppSettings().m_nProductID;
    // kMaxOffers counts offers already in the list, because parsing appends; once the list is
    // full, the rest of the body is never split.
    while (m_offers.GetCount() < kMaxOffers && fields.Next(field)) {
        // Missing sub-fields are empty; those after the sixth are not read.
        std::string_view parts[kSubFields];
        CSplitCursor subFields(field, ",");
        // Pieces beyond the available sub-fields stay empty views, so a short offer reads as id 0
        // with empty texts.
        for (std::string_view& part : parts) {
            if (!subFields.Next(part))
                break;
        }
        // Offers for other product ids are skipped before anything is allocated.
        int offerID = ReadNumber(parts[0]);
        if (offerID != productID)
            continue;
        if (!m_strProductName.IsEmpty() && m_strProductName.str() != parts[1])
            continue;
        // The copy happens only here, after both filters have passed.
        auto* offer = new CVersionInfo;
        offer->m_nProductID = offerID;
        offer->m_strProduct = Text(parts[1]);
        offer->m_strVersion = Text(parts[2]);
        offer->m_strBuild = Text(parts[3]);
        offer->m_strPackageURLs = Text(parts[4]);
        offer->m_strExtra = Text(parts[5]);
        m_offers.AddTail(offer);
    }
    return TRUE;
}

void CVersionCatalog::SortOffers(BOOL descending)
{
    std::vector<CVersionInfo*>& offers = m_offers.Items();
    // A stable sort keeps offers that are equal in all three texts in catalogue order, in either
    // direction.
    if (descending)
        std::stable_sort(offers.begin(), offers.end(),
                         [](const CVersionInfo* a, const CVersionInfo* b) { return IsLess(b, a); });
    else
        std::stable_sort(offers.begin(), offers.end(), IsLess);
}

void CVersionCatalog::CopyOffer(CVersionInfo* destination, const CVersionInfo* source)
{
    // The product id is deliberately left alone, so the destination keeps its own id.
    destination->m_strProduct = source->m_strProduct;
    destination->m_strVersion = source->m_strVersion;
    destination->m_strBuild = source->m_strBuild;
    destination->m_strPackageURLs = source->m_strPackageURLs;
    destination->m_strExtra = source->m_strExtra;
}

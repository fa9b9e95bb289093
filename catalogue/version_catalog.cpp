#include "version_catalog.h"

#include "split_string.h"

#include "platform/inet/robot_internet.h"
#include "settings/upgrade_settings.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// atoi's reading (leading white space, optional sign, digits up to the first
// non-digit, none gives 0), saturated instead of overflowing.
int ReadNumber(const CString& text)
{
    long long value = std::strtoll(text, nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// An offer may come with fewer sub-fields than expected; missing ones are empty.
CString SubField(const CStringArray& fields, int index)
{
    return index < fields.GetSize() ? fields[index] : CString();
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

CVersionCatalog::~CVersionCatalog()
{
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
    if (url == "")
        url = DefaultVersionURL();
    CRobotInternet internet;
    CString response, reason;
    int status = 0;
    if (!internet.httpGet(url, response, status, reason))
        return 0;
    return ParseCatalog(response) ? 1 : 0;
}

int CVersionCatalog::ParseCatalog(CString body)
{
    CStringArray fields;
    SplitString(body, fields, "|");
    int status = fields.IsEmpty() ? 0 : ReadNumber(fields[0]);
    if (status < 1)
        return FALSE;
    if (status > 1)
        return TRUE;

    const int productID = AppSettings().m_nProductID;
    CStringArray parts;
    for (int i = 2; i < fields.GetSize(); ++i) {
        SplitString(fields[i], parts, ",");
        int offerID = ReadNumber(SubField(parts, 0));
        if (offerID != productID)
            continue;
        if (!m_strProductName.IsEmpty() && m_strProductName != SubField(parts, 1))
            continue;
        auto* offer = new CVersionInfo;
        offer->m_nProductID = offerID;
        offer->m_strProduct = SubField(parts, 1);
        offer->m_strVersion = SubField(parts, 2);
        offer->m_strBuild = SubField(parts, 3);
        offer->m_strPackageURLs = SubField(parts, 4);
        offer->m_strExtra = SubField(parts, 5);
        m_offers.AddTail(offer);
    }
    return TRUE;
}

void CVersionCatalog::SortOffers(BOOL descending)
{
    std::vector<CVersionInfo*>& offers = m_offers.Items();
    if (descending)
        std::stable_sort(offers.begin(), offers.end(),
                         [](const CVersionInfo* a, const CVersionInfo* b) { return IsLess(b, a); });
    else
        std::stable_sort(offers.begin(), offers.end(), IsLess);
}

void CVersionCatalog::CopyOffer(CVersionInfo* destination, const CVersionInfo* source)
{
    destination->m_strProduct = source->m_strProduct;
    destination->m_strVersion = source->m_strVersion;
    destination->m_strBuild = source->m_strBuild;
    destination->m_strPackageURLs = source->m_strPackageURLs;
    destination->m_strExtra = source->m_strExtra;
}

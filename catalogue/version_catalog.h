// The maker's version catalogue: one query, the offers for the installed
// product, newest first.
#pragma once

#include "version_info.h"

#include "collections.h"
#include "cstring.h"
#include "win_types.h"

class CVersionCatalog : public CObject {
public:
    CVersionCatalog() = default;
    ~CVersionCatalog() override;
    CVersionCatalog(const CVersionCatalog&) = delete;
    CVersionCatalog& operator=(const CVersionCatalog&) = delete;

    // Offers of other product names are dropped by ParseCatalog; an empty
    // name lets every name through.
    void SetProductName(CString name);

    // One GET of the URL (the default catalogue URL when empty). 1 when the
    // service answered and the answer parsed, else 0.
    int QueryCatalog(CString url);

    // The list holds at most this many offers; later ones are not read.
    // Far more than a product has releases, and few enough that no answer
    // within the 64 MiB body cap can take the wizard's memory.
    static constexpr int kMaxOffers = 1000;

    // Appends the answer's offers for the installed product id and name.
    // Answer: "status|anything|offer|offer|...", each offer
    // "id,product,version,build,urls,extra". Status 1 reads the offers,
    // 2 or more reads none; both give 1. Below 1, or not a number, gives 0.
    int ParseCatalog(CString body);

    // Stable sort by product, then version, then build, compared as texts;
    // largest first when descending.
    void SortOffers(BOOL descending);

    // Copies the five texts; the product id stays.
    static void CopyOffer(CVersionInfo* destination, const CVersionInfo* source);

    CList<CVersionInfo*> m_offers;  // owned
    CString m_strProductName;
};

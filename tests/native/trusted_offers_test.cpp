/*
 * Drives KeepTrustedOffers with offer lists built in memory and a lambda in place of the signature
 * check. The lambda records each offer it is asked about and treats a build ending in "s" as
 * signed. Keep names each offer that stays "version/build" and deletes it, then returns both the
 * offers kept and the order of the checks. The tests pin down four rules: checking stops at the
 * first offer not newer than the installed 2.0/290, at most kMaxCheckedOffers offers are checked,
 * versions compare as text, and other products are never checked.
 */
#include "trusted_offers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CVersionInfo Offer(const char* product, const char* version, const char* build)
{
    CVersionInfo offer;
    offer.m_nProductID = 12;
    offer.m_strProduct = product;
    offer.m_strVersion = version;
    offer.m_strBuild = build;
    return offer;
}

// The installed release every offer is measured against. 2.0/291 counts as newer, and 2.0/290 does
// not.
const CVersionInfo kInstalled = Offer("Bresmont", "2.0", "290");

// What happened to offers given as (version, build) in sorted order, each
// named "version/build"; an offer whose build ends in "s" counts as signed.
struct Outcome {
    std::vector<std::string> kept;
    std::vector<std::string> checked;
};

Outcome Keep(const std::vector<std::pair<std::string, std::string>>& sorted)
{
    CList<CVersionInfo*> offers;
    for (const auto& [version, build] : sorted)
        offers.AddTail(new CVersionInfo(Offer("Bresmont", version.c_str(), build.c_str())));
    Outcome run;
    KeepTrustedOffers(offers, kInstalled, [&](const CVersionInfo& offer) {
        run.checked.push_back(offer.m_strVersion.str() + "/" + offer.m_strBuild.str());
        return offer.m_strBuild.str().back() == 's';
    });
    for (CVersionInfo* offer : offers.Items()) {
        run.kept.push_back(offer->m_strVersion.str() + "/" + offer->m_strBuild.str());
        delete offer;
    }
    return run;
}

TEST(KeepTrustedOffers, KeepsTheSignedNewerOffersInOrder)
{
    Outcome run = Keep({{"2.3", "1s"}, {"2.2", "310"}, {"2.1", "305s"}, {"2.0", "291s"}, {"2.0", "290"}, {"1.9", "1s"}});
    EXPECT_EQ(run.kept, (std::vector<std::string>{"2.3/1s", "2.1/305s", "2.0/291s"}));
    // 2.0/290 equals the installed release, so it is never checked, and the signed 1.9/1s after it
    // is never reached.
    EXPECT_EQ(run.checked, (std::vector<std::string>{"2.3/1s", "2.2/310", "2.1/305s", "2.0/291s"}))
        << "the first offer that is not newer ends the checks";
}

TEST(KeepTrustedOffers, VersionsCompareAsTexts)
{
    // Installed 2.0: a signed "10.0" is older, a signed "9.0" newer.
    Outcome run = Keep({{"9.0", "1s"}, {"10.0", "1s"}});
    // "10.0" orders below "2.0" because '1' < '2', so the signed 10.0 is dropped while 9.0 is
    // kept.
    EXPECT_EQ(run.kept, (std::vector<std::string>{"9.0/1s"}));
}

TEST(KeepTrustedOffers, ChecksAtMostAHundredOffers)
{
    std::vector<std::pair<std::string, std::string>> sorted;
    // Builds count down from 999, so the list stays sorted, every offer is newer than 2.0 and none
    // is signed.
    for (int i = 0; i < kMaxCheckedOffers; ++i)
        sorted.push_back({"3.0", std::to_string(999 - i)});  // unsigned
    sorted.push_back({"2.9", "1s"});
    Outcome run = Keep(sorted);
    EXPECT_EQ(run.checked.size(), static_cast<size_t>(kMaxCheckedOffers));
    EXPECT_TRUE(run.kept.empty()) << "the signed offer after the hundredth is not checked";

    // Dropping one unsigned offer brings the signed 2.9 within the checked count, so it is kept.
    sorted.erase(sorted.begin());
    run = Keep(sorted);
    EXPECT_EQ(run.kept, (std::vector<std::string>{"2.9/1s"}));
}

TEST(KeepTrustedOffers, OtherProductNamesAreNotChecked)
{
    CList<CVersionInfo*> offers;
    offers.AddTail(new CVersionInfo(Offer("Other", "3.0", "1s")));
    int checks = 0;
    KeepTrustedOffers(offers, kInstalled, [&](const CVersionInfo&) {
        ++checks;
        return true;
    });
    EXPECT_EQ(checks, 0);
    // An offer for another product leaves the list without ever reaching the check.
    EXPECT_TRUE(offers.IsEmpty());
}

TEST(KeepTrustedOffers, EmptyListStaysEmpty)
{
    EXPECT_TRUE(Keep({}).kept.empty());
}

}  // namespace

// A kelvarin.exe built with a package key lists only the offers signed with
// it; the everyday build, without a key, lists every newer offer. The keys
// and signed offers are made by the maker's tools (tests/trust).
#include "resources/resource.h"
#include "paths.h"
#include "trust_fixture.h"
#include "text.h"
#include "ui_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace uidriver;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A signed offer line as tools/sign-offer printed it, with its placeholder
// package URL replaced (URLs are not signed) and version or build changed
// when asked: such a relabelled offer keeps a signature that no longer fits.
std::string Offer(const Scenario& scenario, const std::string& fixture, const std::string& version = "",
                  const std::string& build = "", const std::string& urls = "")
{
    std::vector<std::string> fields = FixtureOfferFields(fixture);
    if (!version.empty())
        fields[2] = version;
    if (!build.empty())
        fields[3] = build;
    fields[4] = urls.empty() ? scenario.ServedUrl("package.zip") : urls;
    std::string offer = fields[0];
    for (std::size_t i = 1; i < fields.size(); ++i)
        offer += "," + fields[i];
    return offer;
}

// Signed 2.3/320; signed with another key 2.4/330; unsigned 2.5/340; the
// signed offer relabelled as 2.6/320 and as 2.3/321; older offers.
std::string MixedCatalogue(const Scenario& scenario)
{
    const std::string url = scenario.ServedUrl("package.zip");
    return "1|x|" + Offer(scenario, "signed-offer.txt") + "|" + Offer(scenario, "other-key-offer.txt") +
           "|12,Bresmont,2.5,340," + url + ",a" + "|" + Offer(scenario, "signed-offer.txt", "2.6") + "|" +
           Offer(scenario, "signed-offer.txt", "", "321") + "|12,Bresmont,1.9,200," + url + ",b";
}

struct ListCase {
    const char* name;
    bool keyed;
    Rows rows;
};

class SignedOfferList : public testing::TestWithParam<ListCase> {};

TEST_P(SignedOfferList, ListsWhatTheBuildTrusts)
{
    ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
    Scenario scenario(std::string("signed_") + GetParam().name);
    scenario.ServeCatalogue(MixedCatalogue(scenario));

    Wizard wizard(GetParam().keyed ? KeyedKelvarinExePath() : KelvarinExePath());
    ASSERT_TRUE(OpenVersionPage(wizard));
    EXPECT_EQ(wizard.OfferList()->Rows(), GetParam().rows);
    EXPECT_TRUE(wizard.MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Builds, SignedOfferList,
    testing::Values(ListCase{"with_key", true, {{"Bresmont", "2.3", "320"}}},
                    ListCase{"without_key",
                             false,
                             {{"Bresmont", "2.6", "320"},
                              {"Bresmont", "2.5", "340"},
                              {"Bresmont", "2.4", "330"},
                              {"Bresmont", "2.3", "321"},
                              {"Bresmont", "2.3", "320"}}}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST(SignedOffer, BigFiveProductNameIsVerifiedAsTheCatalogueSentIt)
{
    ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
    Scenario scenario("signed_big5", InstalledProduct{"寶斯蒙", "2.0", "290", 12});
    scenario.ServeCatalogue("1|x|" + Offer(scenario, "big5-offer.txt"));

    Wizard wizard(KeyedKelvarinExePath());
    ASSERT_TRUE(OpenVersionPage(wizard));
    EXPECT_EQ(wizard.OfferList()->Rows(), (Rows{{"寶斯蒙", "2.3", "320"}}));
}

// Versions compare as texts: "2.3" is newer than an installed "10.0".
TEST(SignedOffer, SignedVersionsStillCompareAsTexts)
{
    ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
    Scenario scenario("signed_text_order", InstalledProduct{"Bresmont", "10.0", "1", 12});
    scenario.ServeCatalogue("1|x|" + Offer(scenario, "signed-offer.txt"));

    Wizard wizard(KeyedKelvarinExePath());
    ASSERT_TRUE(OpenVersionPage(wizard));
    EXPECT_EQ(wizard.OfferList()->Rows(), (Rows{{"Bresmont", "2.3", "320"}}));
}

// The one listed offer is the one the wizard downloads and unpacks.
TEST(SignedOffer, ChosenSignedOfferIsInstalled)
{
    ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
    Scenario scenario("signed_install");
    scenario.ServeCatalogue(MixedCatalogue(scenario));
    scenario.Serve("package.zip", ReadWholeFile(WindowsPath(std::string(TRUST_FIXTURES) + "/package.zip")));

    Wizard wizard(KeyedKelvarinExePath());
    ASSERT_TRUE(OpenVersionPage(wizard));
    ASSERT_TRUE(UpgradeWithOffer(wizard, 0));
    EXPECT_EQ(wizard.Text(IDC_STATUS), "升級完成");
    EXPECT_EQ(ReadWholeFile(scenario.InstalledFile("readme.txt")), "Bresmont 2.3 build 320, signed\r\n");
}

std::string SignedPackage()
{
    return ReadWholeFile(WindowsPath(std::string(TRUST_FIXTURES) + "/package.zip"));
}

// The signed package with one byte changed.
std::string TamperedPackage()
{
    std::string package = SignedPackage();
    package[package.size() / 2] ^= 1;
    return package;
}

// Answers the box of a package that failed its check and checks that the
// page is in its failed state, with nothing installed.
void ExpectRefusedPackage(Wizard& wizard, const Scenario& scenario)
{
    MessageBoxWindow box = wizard.WaitForMessageBox("錯誤");
    ASSERT_TRUE(box.IsOpen());
    EXPECT_EQ(Utf8(box.Text()), Utf8("升級包驗證失敗，未做任何變更。"));
    EXPECT_EQ(box.Owner(), wizard.Window());
    box.Press(IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !box.IsOpen() && wizard.IsEnabled(IDOK); }));
    EXPECT_EQ(Utf8(wizard.Text(IDC_STATUS)), Utf8("升級失敗"));
    EXPECT_EQ(Utf8(wizard.Text(IDC_TITLE)), Utf8("升級失敗"));
    EXPECT_FALSE(wizard.IsEnabled(IDC_BACK));
    EXPECT_FALSE(FileExists(scenario.InstalledFile("readme.txt"))) << "nothing unpacked";
    EXPECT_FALSE(FileExists(scenario.InstalledFile("temp\\package.zip"))) << "the refused package is deleted";
    EXPECT_TRUE(PressAndReach(wizard, IDOK, Page::Finish));
}

TEST(SignedOffer, APackageTamperedOnEveryMirrorIsRefused)
{
    ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
    Scenario scenario("signed_tampered");
    scenario.Serve("package.zip", TamperedPackage());
    scenario.Serve("mirror.zip", TamperedPackage());
    const std::string urls = scenario.ServedUrl("package.zip") + ";" + scenario.ServedUrl("mirror.zip");
    scenario.ServeCatalogue("1|x|" + Offer(scenario, "signed-offer.txt", "", "", urls));

    Wizard wizard(KeyedKelvarinExePath());
    ASSERT_TRUE(OpenVersionPage(wizard));
    ASSERT_TRUE(ChooseOffer(wizard, 0));
    ASSERT_TRUE(PressAndReach(wizard, IDOK, Page::Progress));
    ExpectRefusedPackage(wizard, scenario);
    std::vector<std::string> requests = scenario.Requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& line) { return line.find("/mirror.zip ") != std::string::npos; }),
              1) << "every mirror was tried";
}

TEST(SignedOffer, ATamperedFirstMirrorIsFollowedByAGoodOne)
{
    ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
    Scenario scenario("signed_mirror");
    scenario.Serve("package.zip", TamperedPackage());
    scenario.Serve("mirror.zip", SignedPackage());
    const std::string urls = scenario.ServedUrl("package.zip") + ";" + scenario.ServedUrl("mirror.zip");
    scenario.ServeCatalogue("1|x|" + Offer(scenario, "signed-offer.txt", "", "", urls));

    Wizard wizard(KeyedKelvarinExePath());
    ASSERT_TRUE(OpenVersionPage(wizard));
    ASSERT_TRUE(UpgradeWithOffer(wizard, 0));
    EXPECT_EQ(wizard.Text(IDC_STATUS), "升級完成");
    EXPECT_EQ(ReadWholeFile(scenario.InstalledFile("readme.txt")), "Bresmont 2.3 build 320, signed\r\n");
}

TEST(SignedOffer, WithoutAKeyAWrongSha256IsRefusedTheSameWay)
{
    ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
    Scenario scenario("unsigned_wrong_hash");
    scenario.Serve("package.zip", TamperedPackage());
    // The signed offer's sha256 names the untampered package; no key checks its sig.
    scenario.ServeCatalogue("1|x|" + Offer(scenario, "signed-offer.txt"));

    Wizard wizard;
    ASSERT_TRUE(OpenVersionPage(wizard));
    ASSERT_TRUE(ChooseOffer(wizard, 0));
    ASSERT_TRUE(PressAndReach(wizard, IDOK, Page::Progress));
    ExpectRefusedPackage(wizard, scenario);
}

}  // namespace

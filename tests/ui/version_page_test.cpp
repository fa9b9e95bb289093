// The version selection page: which offers are listed, the installed-version
// line, and what selecting a row does.
#include "resources/resource.h"
#include "paths.h"
#include "text.h"
#include "ui_steps.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

using namespace uidriver;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Builds the exact request line the test server logs for a file in the scenario's own folder. For
// example, scenario "version_page" and "u22.zip" give "GET /version_page/u22.zip HTTP/1.1".
std::string RequestFor(const Scenario& scenario, const std::string& fileName)
{
    return "GET /" + scenario.Name() + "/" + fileName + " HTTP/1.1";
}

// True only when a logged line equals that request line exactly, so a request with a query string
// or from another folder does not count.
bool HasRequest(const Scenario& scenario, const std::string& fileName)
{
    for (const std::string& line : scenario.Requests())
        if (line == RequestFor(scenario, fileName))
            return true;
    return false;
}

// One case of the offer list: the installed product, the body the server answers the catalogue
// query with, and the rows the list must show, in order.
struct ListCase {
    const char* name;
    InstalledProduct installed;
    const char* catalogue;  // nullptr: the catalogue service cannot be reached
    // Each row holds product, version and build, as the list's three columns show them; an empty
    // vector means the list must be empty.
    Rows rows;
};

class OfferList : public testing::TestWithParam<ListCase> {};

TEST_P(OfferList, ShowsOnlyNewerOffersNewestFirst)
{
    ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
    const ListCase& test = GetParam();
    Scenario scenario(std::string("list_") + test.name, test.installed);
    // With no catalogue, the ini names a local port nothing listens on, so the page opens with no
    // answer to list.
    if (test.catalogue)
        scenario.ServeCatalogue(test.catalogue);
    else
        scenario.WriteIni("http://127.0.0.1:" + std::to_string(UnusedLocalPort()) + "/version.php");

    Wizard wizard;
    ASSERT_TRUE(OpenVersionPage(wizard));
    EXPECT_EQ(wizard.OfferList()->Rows(), test.rows);
    // Next starts disabled in every case, including those whose list is empty.
    EXPECT_FALSE(wizard.IsEnabled(IDOK)) << "nothing is selected yet";
    EXPECT_TRUE(wizard.MessageBoxes().empty());
    const InstalledProduct& installed = test.installed;
    // The line joins product, "版本", version, "Build" and build with only the one space, e.g.
    // "Bresmont 版本2.0 Build290".
    EXPECT_EQ(wizard.Text(IDC_CURRENT_VERSION),
              installed.product + " 版本" + installed.version + " Build" + installed.build);
}

// The last field, 12, is the same number that opens each catalogue offer in these cases.
InstalledProduct Installed(const char* version, const char* build)
{
    return InstalledProduct{"Bresmont", version, build, 12};
}

// Build "31" beats "290" because '3' sorts above '2', while version "10.0" lists nothing against
// "9.0" because '1' sorts below '9'. In the mixed case only 3.0 is newer than 2.0 build 290. An
// unnamed installed product, an empty body, a leading 0 and an unreachable service each give an
// empty list. The name lambda turns each case's name into its test suffix.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, OfferList,
    testing::Values(
        ListCase{"equal_version_greater_build", Installed("2.0", "290"),
                 "1|x|12,Bresmont,2.0,290,u,a|12,Bresmont,2.0,291,u,b",
                 {{"Bresmont", "2.0", "291"}}},
        ListCase{"builds_compare_as_text", Installed("2.0", "290"),
                 "1|x|12,Bresmont,2.0,31,u,a", {{"Bresmont", "2.0", "31"}}},
        ListCase{"versions_compare_as_text", Installed("9.0", "1"),
                 "1|x|12,Bresmont,10.0,1,u,a", {}},
        ListCase{"older_offer_ends_list", Installed("2.0", "290"),
                 "1|x|12,Bresmont,1.9,999,u,a|12,Bresmont,3.0,1,u,b|12,Bresmont,2.0,289,u,c",
                 {{"Bresmont", "3.0", "1"}}},
        ListCase{"empty_product_name", InstalledProduct{"", "2.0", "290", 12},
                 "1|x|12,Bresmont,2.1,305,u,a", {}},
        ListCase{"empty_catalogue", Installed("2.0", "290"), "", {}},
        ListCase{"refused_status", Installed("2.0", "290"), "0|x|12,Bresmont,2.1,305,u,a", {}},
        ListCase{"unreachable_catalogue", Installed("2.0", "290"), nullptr, {}}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// An answer as large as the catalogue body cap: one offer, then 21 million
// offer fields "12" with no product name. The page still appears, with the
// one offer.
TEST(LargestAnswer, ThePageStillAppears)
{
    ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
    // 64 shifted left by 20 is 67,108,864 bytes.
    const std::size_t kBodyCap = 64u << 20;
    std::string body = "1|x|12,Bresmont,2.1,305,u,a";
    body.reserve(kBodyCap);
    // A "|12" is added only while all three bytes still fit, so the body ends at most two bytes
    // under the cap and never over it. The reserve above keeps the loop from reallocating.
    while (body.size() + 3 <= kBodyCap)
        body += "|12";
    Scenario scenario("largest_answer", Installed("2.0", "290"));
    scenario.ServeCatalogue(body);

    Wizard wizard;
    ASSERT_TRUE(OpenVersionPage(wizard));
    // The millions of fields with no product name add no rows.
    EXPECT_EQ(wizard.OfferList()->Rows(), (Rows{{"Bresmont", "2.1", "305"}}));
}

// Each test starts on the version page with the example catalogue served. SetUp stops the test
// when the server is missing or the page does not open.
class VersionPage : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
        scenario.ServeCatalogue(ExampleCatalogue(scenario));
        ASSERT_TRUE(OpenVersionPage(wizard));
    }

    // Built with a name only, the scenario's installed product shows as Bresmont 2.0 Build290, as
    // the first test checks.
    Scenario scenario{"version_page"};
    Wizard wizard;
};

TEST_F(VersionPage, ListsTheExampleOffersUnderTheirColumns)
{
    auto list = wizard.OfferList();
    EXPECT_EQ(list->Rows(), (Rows{{"Bresmont", "2.2", "310"}, {"Bresmont", "2.1", "305"}}));
    EXPECT_EQ(list->ColumnTitle(0), "產 品");
    EXPECT_EQ(list->ColumnTitle(1), "版 本");
    EXPECT_EQ(list->ColumnTitle(2), "編譯號");
    // Widths in units of a tenth of the client width less 20 pixels: 6, 2, 2.
    RECT client = {};
    GetClientRect(wizard.Control(IDC_OFFER_LIST), &client);
    // Integer division drops the remainder. For example, a 425-pixel client gives (425-20)/10 =
    // 40, so the columns are 240, 80 and 80.
    const int unit = (client.right - client.left - 20) / 10;
    EXPECT_EQ(list->ColumnWidth(0), 6 * unit);
    EXPECT_EQ(list->ColumnWidth(1), 2 * unit);
    EXPECT_EQ(list->ColumnWidth(2), 2 * unit);
    EXPECT_EQ(wizard.Text(IDC_CURRENT_VERSION), "Bresmont 版本2.0 Build290");
    EXPECT_EQ(wizard.Text(IDC_TITLE), "選擇升級版本");
    // Next is the only one of the three buttons that starts disabled.
    EXPECT_EQ(wizard.State(), (WizardState{Page::SelectVersion,
                                           {"<< 上一步(&B)", true, true},
                                           {"下一步(&N) >>", false, true},
                                           {"取消(&C)", true, true}}));
}

TEST_F(VersionPage, NextFollowsTheSelection)
{
    auto list = wizard.OfferList();
    ASSERT_TRUE(list->ClickRow(0));
    // WaitUntil gives the page time to act on the click before Next is checked.
    EXPECT_TRUE(WaitUntil([&] { return wizard.IsEnabled(IDOK); }));
    EXPECT_EQ(list->SelectedRow(), 0);
    EXPECT_NE(wizard.Screenshot("2-select-version"), "");
    // A click on the empty area below the rows clears the selection, and Next goes disabled again.
    list->ClickBelowRows();
    EXPECT_TRUE(WaitUntil([&] { return !wizard.IsEnabled(IDOK); }));
    EXPECT_EQ(list->SelectedCount(), 0);
    // Selecting by index, without a click, enables Next as well.
    ASSERT_TRUE(list->Select(1));
    EXPECT_TRUE(WaitUntil([&] { return wizard.IsEnabled(IDOK); }));
    EXPECT_EQ(list->SelectedRow(), 1);
}

TEST_F(VersionPage, BackAndNextKeepTheSelection)
{
    ASSERT_TRUE(ChooseOffer(wizard, 1));
    // Going back to the welcome page, where Back is disabled and Next stays enabled.
    ASSERT_TRUE(PressAndReach(wizard, IDC_BACK, Page::Welcome));
    EXPECT_FALSE(wizard.IsEnabled(IDC_BACK));
    EXPECT_TRUE(wizard.IsEnabled(IDOK));
    // On return the earlier choice is still selected, so Next is enabled with no new click.
    ASSERT_TRUE(PressAndReach(wizard, IDOK, Page::SelectVersion));
    EXPECT_TRUE(wizard.IsEnabled(IDOK));
    EXPECT_EQ(wizard.OfferList()->SelectedRow(), 1);
}

// Next hands the chosen offer to the progress page, which fetches the first
// URL of the offer's package list, and only that one.
struct HandOff {
    int row;
    // A package name that must appear in the request log.
    const char* fetched;
    // A package name that must never be requested.
    const char* notFetched;
};

// Each case starts where VersionPage leaves it: on the version page with the example catalogue.
class OfferHandOff : public VersionPage, public testing::WithParamInterface<HandOff> {};

TEST_P(OfferHandOff, DownloadsTheFirstUrlOfTheChosenOffer)
{
    // All three names serve the same package, so whichever one the progress page asks for exists
    // and the upgrade can end.
    const std::string package = StoredZip({{"readme.txt", "2.x"}});
    for (const char* name : {"u21.zip", "u22.zip", "m22.zip"})
        scenario.Serve(name, package);

    ASSERT_TRUE(ChooseOffer(wizard, GetParam().row));
    ASSERT_TRUE(PressAndReach(wizard, IDOK, Page::Progress));
    // Next enabled again on the progress page marks the end of the upgrade.
    ASSERT_TRUE(WaitUntil([&] { return wizard.IsEnabled(IDOK); })) << "the upgrade did not end";
    EXPECT_TRUE(HasRequest(scenario, GetParam().fetched));
    EXPECT_FALSE(HasRequest(scenario, GetParam().notFetched));
    // The fetched package is stored under its own name in the installation's temp folder.
    EXPECT_TRUE(FileExists(JoinPath(scenario.InstalledFile("temp"), GetParam().fetched)));
}

// Row 0 must fetch u22.zip and never m22.zip. Row 1 must fetch u21.zip and never u22.zip.
INSTANTIATE_TEST_SUITE_P(Rows, OfferHandOff,
                         testing::Values(HandOff{0, "u22.zip", "m22.zip"},
                                         HandOff{1, "u21.zip", "u22.zip"}));

}  // namespace

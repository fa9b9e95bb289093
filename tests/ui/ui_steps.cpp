/*
 * Shared wizard steps that return AssertionResult with the reason for a failure, so a test can
 * stop at the first failed step. They chain: OpenVersionPage launches the wizard, ChooseOffer
 * enables Next, and UpgradeWithOffer reaches the progress page and waits for the upgrade to end.
 */
#include "ui_steps.h"

#include "resources/resource.h"
#include "text.h"

namespace uidriver {

std::string ExampleCatalogue(const Scenario& scenario)
{
    // Offers are separated by '|' and fields by ','; the 2.2 offer carries two package URLs joined
    // by ';'.
    return "1|3|12,Bresmont,2.1,305," + scenario.ServedUrl("u21.zip") + ",a" +
           "|12,Bresmont,2.2,310," + scenario.ServedUrl("u22.zip") + ";" +
           scenario.ServedUrl("m22.zip") + ",b" +
           "|12,Bresmont,2.0,290," + scenario.ServedUrl("u20.zip") + ",c" +
           "|7,Bresmont,9.9,999," + scenario.ServedUrl("ux.zip") + ",d" +
           "|12,Other,3.0,1," + scenario.ServedUrl("uo.zip") + ",e";
}

std::string PacedUrl(const Scenario& scenario, const std::string& fileName, int kilobytesPerSecond)
{
    // For "p.zip" at 16 the result is ServedUrl("p.zip") followed by "?rate=16&as=/p.zip".
    return scenario.ServedUrl(fileName) + "?rate=" + std::to_string(kilobytesPerSecond) +
           "&as=/" + fileName;
}

testing::AssertionResult PressAndReach(Wizard& wizard, int buttonId, Page page)
{
    if (!wizard.Click(buttonId))
        return testing::AssertionFailure() << "button " << buttonId << " cannot be pressed";
    if (!wizard.WaitForPage(page))
        return testing::AssertionFailure() << "the page did not come, still on "
                                           << testing::PrintToString(wizard.CurrentPage());
    return testing::AssertionSuccess();
}

testing::AssertionResult OpenVersionPage(Wizard& wizard)
{
    if (!wizard.Launch())
        return testing::AssertionFailure() << "the wizard window did not appear";
    return PressAndReach(wizard, IDOK, Page::SelectVersion);
}

testing::AssertionResult ChooseOffer(Wizard& wizard, int row)
{
    auto list = wizard.OfferList();
    if (!list->Select(row))
        return testing::AssertionFailure() << "row " << row << " cannot be selected";
    // Next follows the selection only once the wizard has reacted, so success waits for it.
    if (!WaitUntil([&] { return wizard.IsEnabled(IDOK); }))
        return testing::AssertionFailure() << "Next stayed disabled";
    return testing::AssertionSuccess();
}

}  // namespace uidriver

namespace uidriver {

testing::AssertionResult UpgradeWithOffer(Wizard& wizard, int row)
{
    // Each step's result is passed back unchanged, keeping that step's own failure message.
    testing::AssertionResult chosen = ChooseOffer(wizard, row);
    if (!chosen)
        return chosen;
    testing::AssertionResult progress = PressAndReach(wizard, IDOK, Page::Progress);
    if (!progress)
        return progress;
    // Next is enabled again when the upgrade ends, whether it succeeded or failed; on timeout the
    // status line shows where it stopped.
    if (!WaitUntil([&] { return wizard.IsEnabled(IDOK); }))
        return testing::AssertionFailure()
               << "the upgrade did not end; status line: " << Utf8(wizard.Text(IDC_STATUS));
    return testing::AssertionSuccess();
}

}  // namespace uidriver

// The elevated copy under Wine: the test build kelvarin_rights, installed in
// the product's folder like the real one, hears from its environment that
// the folder is not writable and the process not elevated (Wine as root
// never says so), starts itself with "runas", hides and waits; the elevated
// copy completes the upgrade and the first copy starts the product. Started
// directly with a command line it does not accept, the program does nothing.
#include "install/elevated_request.h"
#include "install/upgrade_rights.h"
#include "paths.h"
#include "trust_fixture.h"
#include "resources/resource.h"
#include "text.h"
#include "ui_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

using namespace uidriver;

namespace {

const char kPackageReadme[] = "Bresmont 2.3 build 320, signed\r\n";

// The signed 2.3/320 offer of tests/trust, its package served by the scenario.
CVersionInfo SignedOffer(const Scenario& scenario)
{
    std::vector<std::string> fields = FixtureOfferFields("signed-offer.txt");
    CVersionInfo offer;
    offer.m_nProductID = std::atoi(fields[0].c_str());
    offer.m_strProduct = fields[1].c_str();
    offer.m_strVersion = fields[2].c_str();
    offer.m_strBuild = fields[3].c_str();
    offer.m_strPackageURLs = scenario.ServedUrl("package.zip").c_str();
    offer.m_strExtra = fields[5].c_str();
    return offer;
}

std::string CatalogueLine(const CVersionInfo& offer)
{
    return std::to_string(offer.m_nProductID) + "," + offer.m_strProduct.str() + "," + offer.m_strVersion.str() +
           "," + offer.m_strBuild.str() + "," + offer.m_strPackageURLs.str() + "," + offer.m_strExtra.str();
}

// The product's folder with kelvarin_rights in it as kelvarin.exe, the
// signed package and a catalogue offering it.
std::string InstallWizard(const Scenario& scenario)
{
    const std::string exe = scenario.InstalledFile("kelvarin.exe");
    EXPECT_TRUE(CopyFileA(RightsKelvarinExePath().c_str(), exe.c_str(), FALSE));
    scenario.Serve("package.zip", ReadWholeFile(WindowsPath(std::string(TRUST_FIXTURES) + "/package.zip")));
    scenario.ServeCatalogue("1|x|" + CatalogueLine(SignedOffer(scenario)));
    return exe;
}

// The environment that the wizards started from now on inherit.
class TestRights {
public:
    TestRights() { SetEnvironmentVariableA("KELVARIN_TEST_RIGHTS", "needs-elevation"); }
    ~TestRights() { SetEnvironmentVariableA("KELVARIN_TEST_RIGHTS", nullptr); }
    TestRights(const TestRights&) = delete;
    TestRights& operator=(const TestRights&) = delete;
};

DWORD OtherWizardProcess(DWORD firstId)
{
    DWORD other = 0;
    WaitUntil([&] {
        for (DWORD id : RunningProcessIds("kelvarin.exe"))
            if (id != firstId)
                other = id;
        return other != 0;
    });
    return other;
}

bool Fetched(const Scenario& scenario, const std::string& fileName)
{
    for (const std::string& line : scenario.Requests())
        if (line.rfind("GET /" + scenario.Name() + "/" + fileName + " ", 0) == 0)
            return true;
    return false;
}

class Elevation : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server"; }
};

TEST_F(Elevation, AnElevatedCopyUpgradesAndTheFirstCopyStartsTheProduct)
{
    Scenario scenario("elevation_upgrade");
    const std::string exe = InstallWizard(scenario);
    TestRights rights;

    Wizard first(exe);
    ASSERT_TRUE(OpenVersionPage(first));
    ASSERT_TRUE(ChooseOffer(first, 0));
    ASSERT_TRUE(first.Click(IDOK));

    Wizard elevated;
    ASSERT_TRUE(elevated.Attach(OtherWizardProcess(first.ProcessId()))) << "no elevated copy appeared";
    const std::string commandLine = elevated.Process().CommandLine();
    std::cout << "relaunch command line: " << Utf8(commandLine) << std::endl;
    RecordProperty("relaunch_command_line", Utf8(commandLine));
    const std::string parameters =
        ElevatedCopyParameters(scenario.InstallDir().c_str(), SignedOffer(scenario)).str();
    EXPECT_NE(commandLine.find("kelvarin.exe"), std::string::npos) << commandLine;
    EXPECT_EQ(commandLine.substr(commandLine.size() - std::min(commandLine.size(), parameters.size())), parameters)
        << "the chosen offer and the installation folder, nothing else";
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(first.Window()); })) << "the first copy stays shown";
    EXPECT_TRUE(first.Process().IsRunning()) << "the first copy waits";

    // The elevated copy opens on the progress page and does the upgrade.
    ASSERT_TRUE(elevated.WaitForPage(Page::Progress));
    ASSERT_TRUE(WaitUntil([&] { return elevated.IsEnabled(IDOK); })) << "the upgrade did not end";
    EXPECT_EQ(Utf8(elevated.Text(IDC_STATUS)), Utf8("升級完成"));
    EXPECT_EQ(ReadWholeFile(scenario.InstalledFile("readme.txt")), kPackageReadme);
    EXPECT_NE(elevated.Screenshot("elevated-copy-done"), "");

    // Finish with "啟動軟體" set: the elevated copy asks, the first copy starts.
    ASSERT_TRUE(PressAndReach(elevated, IDOK, Page::Finish));
    ASSERT_TRUE(elevated.IsChecked(IDC_LAUNCH_PRODUCT));
    ASSERT_TRUE(elevated.Click(IDOK));
    ASSERT_TRUE(elevated.WaitForExit());
    EXPECT_EQ(elevated.Process().ExitCode(), static_cast<DWORD>(kElevatedCopyStartProduct));
    ASSERT_TRUE(first.WaitForExit()) << "the first copy stays after the elevated one";
    EXPECT_EQ(first.Process().ExitCode(), 0u);
    EXPECT_TRUE(WaitUntil([&] { return !scenario.ProductStarts().empty(); }));
    EXPECT_EQ(scenario.ProductStarts(), std::vector<std::string>{scenario.InstallDir()});
}

TEST_F(Elevation, CancelInTheElevatedCopyClosesBothAndStartsNothing)
{
    Scenario scenario("elevation_cancel");
    const std::string exe = InstallWizard(scenario);
    TestRights rights;

    Wizard first(exe);
    ASSERT_TRUE(OpenVersionPage(first));
    ASSERT_TRUE(ChooseOffer(first, 0));
    ASSERT_TRUE(first.Click(IDOK));
    Wizard elevated;
    ASSERT_TRUE(elevated.Attach(OtherWizardProcess(first.ProcessId())));
    ASSERT_TRUE(elevated.WaitForPage(Page::Progress));
    ASSERT_TRUE(WaitUntil([&] { return elevated.IsEnabled(IDOK); }));
    ASSERT_TRUE(elevated.Click(IDCANCEL));
    MessageBoxWindow question = elevated.WaitForMessageBox("升級精靈");
    ASSERT_TRUE(question.IsOpen());
    question.Press(IDYES);

    ASSERT_TRUE(elevated.WaitForExit());
    EXPECT_EQ(elevated.Process().ExitCode(), static_cast<DWORD>(kElevatedCopyClosed));
    ASSERT_TRUE(first.WaitForExit());
    EXPECT_TRUE(scenario.ProductStarts().empty());
}

// Started directly, as any program could start it elevated.
struct RefusedCase {
    const char* name;
    const char* folder;      // "" for the program's own
    const char* version;     // "" for the signed one
};

class ElevatedCommandLine : public Elevation, public testing::WithParamInterface<RefusedCase> {};

TEST_P(ElevatedCommandLine, IsRefusedWithoutAWindowOrADownload)
{
    Scenario scenario(std::string("elevation_") + GetParam().name);
    const std::string exe = InstallWizard(scenario);
    CVersionInfo offer = SignedOffer(scenario);
    if (*GetParam().version)
        offer.m_strVersion = GetParam().version;
    const std::string folder = *GetParam().folder ? GetParam().folder : scenario.InstallDir();
    WriteWholeFile(scenario.InstalledFile("readme.txt"), "2.0");

    AppProcess copy;
    ASSERT_TRUE(copy.Start(exe, ElevatedCopyParameters(folder.c_str(), offer).str(), WorkDirectory()));
    ASSERT_TRUE(copy.WaitForExit());
    EXPECT_EQ(copy.ExitCode(), static_cast<DWORD>(kElevatedCopyRefused));
    EXPECT_FALSE(Fetched(scenario, "package.zip"));
    EXPECT_EQ(ReadWholeFile(scenario.InstalledFile("readme.txt")), "2.0");
}

INSTANTIATE_TEST_SUITE_P(Refused, ElevatedCommandLine,
                         testing::Values(RefusedCase{"foreign_folder", "C:\\windows", ""},
                                         RefusedCase{"bad_signature", "", "2.4"}),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The same command line with its own folder and the signed offer is taken:
// what the refusals above lack is exactly the folder or the signature.
TEST_F(Elevation, TheSameCommandLineWithItsOwnFolderAndTheSignedOfferIsTaken)
{
    Scenario scenario("elevation_direct");
    const std::string exe = InstallWizard(scenario);
    Wizard elevated;
    AppProcess copy;
    ASSERT_TRUE(copy.Start(exe, ElevatedCopyParameters(scenario.InstallDir().c_str(), SignedOffer(scenario)).str(),
                           WorkDirectory()));
    ASSERT_TRUE(elevated.Attach(copy.Id()));
    ASSERT_TRUE(WaitUntil([&] { return elevated.IsEnabled(IDOK); }));
    EXPECT_EQ(Utf8(elevated.Text(IDC_STATUS)), Utf8("升級完成"));
    EXPECT_EQ(ReadWholeFile(scenario.InstalledFile("readme.txt")), kPackageReadme);
}

}  // namespace

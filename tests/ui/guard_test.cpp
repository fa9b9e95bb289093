// Next on the welcome page while programs of the product run: the wizard
// asks once, keeps everything on No, and on Yes ends the product's programs
// (and only those) before showing the version page.
#include "app_process.h"
#include "paths.h"
#include "scenario.h"
#include "wizard.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

using namespace uidriver;

namespace {

const char kQuestion[] = "您正在使用本系統其他程式，需先關閉才能線上升級。\n是否關閉?";
const char kQuestionCaption[] = "關閉師";

class GuardTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HasTestServer());
        m_scenario = std::make_unique<Scenario>("guard");
        m_scenario->ServeCatalogue("1|1|12,Bresmont,2.1,305," + m_scenario->ServedUrl("p.zip") + ",a");
        // The upgrade program is installed beside the product, so its own
        // name is among the product's executables.
        ASSERT_TRUE(CopyFileA(KelvarinExePath().c_str(), m_scenario->InstalledFile("kelvarin.exe").c_str(), FALSE));
        m_elsewhere = JoinPath(WorkDirectory(), "guard-elsewhere");
        RemoveTree(m_elsewhere);
        ASSERT_TRUE(MakeDirectories(m_elsewhere));
    }

    void TearDown() override
    {
        m_programs.clear();  // kills what still runs
        m_wizard.reset();
        RemoveTree(m_elsewhere);
        m_scenario.reset();
    }

    // A copy of the stand-in program under that name, started there and kept running.
    AppProcess& Run(const std::string& directory, const std::string& name)
    {
        std::string exe = JoinPath(directory, name);
        EXPECT_TRUE(CopyFileA(FakeProductExePath().c_str(), exe.c_str(), FALSE)) << name;
        m_programs.push_back(std::make_unique<AppProcess>());
        EXPECT_TRUE(m_programs.back()->Start(exe, "wait", directory)) << name;
        return *m_programs.back();
    }

    Wizard& LaunchOnWelcomePage()
    {
        m_wizard = std::make_unique<Wizard>();
        EXPECT_TRUE(m_wizard->Launch());
        EXPECT_TRUE(m_wizard->WaitForPage(Page::Welcome));
        return *m_wizard;
    }

    // Presses Next and waits for the one running-programs question.
    MessageBoxWindow NextAndQuestion(Wizard& wizard)
    {
        EXPECT_TRUE(wizard.Click(IDOK));
        MessageBoxWindow box = wizard.WaitForMessageBox(kQuestionCaption);
        EXPECT_TRUE(box.IsOpen());
        EXPECT_EQ(box.Text(), kQuestion);
        EXPECT_TRUE(box.HasButton(IDYES));
        EXPECT_TRUE(box.HasButton(IDNO));
        EXPECT_FALSE(box.HasIcon());
        EXPECT_EQ(wizard.MessageBoxes().size(), 1u);
        return box;
    }

    std::unique_ptr<Scenario> m_scenario;
    std::string m_elsewhere;
    std::unique_ptr<Wizard> m_wizard;
    std::vector<std::unique_ptr<AppProcess>> m_programs;
};

TEST_F(GuardTest, AsksOnceAndClosesOnlyTheProductsProgramsOnYes)
{
    const std::string install = m_scenario->InstallDir();
    AppProcess& main = Run(install, "dorvane.exe");
    AppProcess& helper = Run(install, "Halvik.EXE");
    AppProcess& unrelated = Run(m_elsewhere, "mydorvane.exe");
    Wizard& wizard = LaunchOnWelcomePage();

    ASSERT_TRUE(NextAndQuestion(wizard).Press(IDNO));
    ASSERT_TRUE(WaitUntil([&] { return wizard.IsAccepting(); }));
    EXPECT_EQ(wizard.CurrentPage(), Page::Welcome);
    EXPECT_TRUE(wizard.MessageBoxes().empty());
    EXPECT_TRUE(main.IsRunning());
    EXPECT_TRUE(helper.IsRunning());
    EXPECT_TRUE(unrelated.IsRunning());

    ASSERT_TRUE(NextAndQuestion(wizard).Press(IDYES));
    EXPECT_TRUE(wizard.WaitForPage(Page::SelectVersion));
    EXPECT_TRUE(main.WaitForExit());
    EXPECT_TRUE(helper.WaitForExit());
    EXPECT_TRUE(unrelated.IsRunning());
    EXPECT_TRUE(wizard.Process().IsRunning());
}

TEST_F(GuardTest, NoQuestionWhenOnlyTheWizardAndUnrelatedProgramsRun)
{
    AppProcess& unrelated = Run(m_elsewhere, "mydorvane.exe");
    Wizard& wizard = LaunchOnWelcomePage();

    ASSERT_TRUE(wizard.Click(IDOK));
    EXPECT_TRUE(wizard.WaitForPage(Page::SelectVersion));
    EXPECT_TRUE(wizard.MessageBoxes().empty());
    EXPECT_TRUE(unrelated.IsRunning());
}

}  // namespace

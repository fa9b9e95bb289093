// The wizard killed at random moments while it commits a package of
// several thousand files, each time followed by a start: the installation
// is then exactly the old one or exactly the new one, never a mix. The
// seed of the moments is printed; KELVARIN_KILL_SEED repeats a run.
#include "paths.h"
#include "resources/resource.h"
#include "text.h"
#include "ui_steps.h"
#include "zip_builder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace uidriver;

namespace {

using Tree = std::map<std::string, std::string>;

const int kFiles = 2000;
const int kKills = 10;

// kFiles files in folders of 100, each naming its version; the new version
// also adds a folder.
std::vector<ZipEntry> Version(const std::string& version)
{
    std::vector<ZipEntry> files;
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "data/d%02d/f%04d.txt", i / 100, i);
        files.push_back({name, version + " file " + std::to_string(i)});
    }
    if (version != "2.0") {
        for (int i = 0; i < 20; ++i)
            files.push_back({"added/a" + std::to_string(i) + ".txt", version + " added"});
    }
    return files;
}

void Install(const std::string& directory, const std::vector<ZipEntry>& files)
{
    for (const ZipEntry& file : files) {
        std::string path = JoinPath(directory, file.name);
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        MakeDirectories(path.substr(0, path.find_last_of('\\')));
        WriteWholeFile(path, file.bytes);
    }
}

// The installation outside the temp folder and the scenario's own
// Bresmont.ini (which names the scenario's catalogue).
Tree Installed(const Scenario& scenario)
{
    Tree installed;
    for (const auto& [path, bytes] : ReadTree(scenario.InstallDir())) {
        if (path.compare(0, 5, "temp\\") != 0 && path != "Bresmont.ini")
            installed[path] = bytes;
    }
    return installed;
}

// Files anywhere under `folder`.
int FileCount(const std::string& folder)
{
    std::error_code error;
    int count = 0;
    for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        count += entry->is_regular_file(error);
    return count;
}

std::string OneOffer(const std::string& packageUrl)
{
    return "1|1|12,Bresmont,2.1,305," + packageUrl + ",a";
}

// One scenario: the old version installed, the new one served.
struct Interrupted {
    explicit Interrupted(const std::string& name) : scenario(name)
    {
        Install(scenario.InstallDir(), Version("2.0"));
        scenario.Serve("package.zip", StoredZip(Version("2.1")));
        scenario.ServeCatalogue(OneOffer(scenario.ServedUrl("package.zip")));
    }

    std::string Journal() const { return scenario.InstalledFile("temp\\upgrade.journal"); }

    Scenario scenario;
};

// Starts the upgrade and waits for the commit to begin (the journal is
// written once staging is over).
testing::AssertionResult StartCommit(Wizard& wizard, const Interrupted& run)
{
    testing::AssertionResult reached = OpenVersionPage(wizard);
    if (reached)
        reached = ChooseOffer(wizard, 0);
    if (reached)
        reached = PressAndReach(wizard, IDOK, Page::Progress);
    if (reached && !WaitUntil([&] { return FileExists(run.Journal()); }, 120000))
        reached = testing::AssertionFailure() << "the commit never began";
    return reached;
}

unsigned Seed()
{
    const char* given = std::getenv("KELVARIN_KILL_SEED");
    return given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10))
                 : static_cast<unsigned>(GetTickCount());
}

TEST(InterruptedUpgrade, EveryKillDuringTheCommitEndsInTheOldOrTheNewInstallation)
{
    ASSERT_TRUE(HasTestServer()) << "run under tools/with-test-server";
    Tree oldTree;
    Tree newTree;

    // One whole upgrade: the trees to compare with.
    {
        Interrupted reference("interrupted_reference");
        oldTree = Installed(reference.scenario);
        Wizard wizard;
        ASSERT_TRUE(StartCommit(wizard, reference));
        ASSERT_TRUE(WaitUntil([&] { return wizard.IsEnabled(IDOK); }, 300000));
        newTree = Installed(reference.scenario);
        ASSERT_NE(newTree, oldTree);
        wizard.Process().Kill();
    }

    // The moment of each kill is a point in the commit's progress, not a
    // time, so that it falls inside the commit on a slow machine as on a
    // fast one: once that many old files have been moved aside, or (one
    // time in eleven) once the journal has gone, when only clean-up is left.
    const unsigned seed = Seed();
    std::printf("kill test: seed %u (KELVARIN_KILL_SEED=%u repeats it)\n", seed, seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(0, kFiles + kFiles / 10);
    int endedOld = 0;
    int endedNew = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        Interrupted run("interrupted_" + std::to_string(kill));
        const int movedAside = moment(random);
        {
            Wizard wizard;
            ASSERT_TRUE(StartCommit(wizard, run));
            const std::string backups = run.scenario.InstalledFile("temp\\upgrade-backup-1");
            if (movedAside <= kFiles)
                WaitUntil([&] { return FileCount(backups) >= movedAside; }, 300000);
            else
                WaitUntil([&] { return !FileExists(run.Journal()); }, 300000);
            wizard.Process().Kill();
        }
        Wizard next;
        ASSERT_TRUE(next.Start());
        // Either the recovery box comes first, or (nothing left to roll
        // back) the wizard itself.
        bool boxShown = false;
        ASSERT_TRUE(WaitUntil([&] {
            boxShown = !OpenMessageBoxes(next.ProcessId()).empty();
            return boxShown || next.WaitForWindow(0);
        }, 120000));
        if (boxShown) {
            MessageBoxWindow box = WaitForMessageBox(next.ProcessId(), "升級精靈");
            ASSERT_TRUE(box.IsOpen());
            EXPECT_EQ(Utf8(box.Text()), Utf8("上次升級沒有完成，已還原原有檔案。"));
            box.Press(IDOK);
            ASSERT_TRUE(next.WaitForWindow());
        }
        const Tree after = Installed(run.scenario);
        const bool isOld = after == oldTree;
        const bool isNew = after == newTree;
        std::printf("kill %d at %d files moved aside: %s%s\n", kill, movedAside, isOld ? "old" : isNew ? "new" : "A MIX",
                    boxShown ? " (rolled back at the start)" : "");
        EXPECT_TRUE(isOld || isNew) << "kill " << kill << " at " << movedAside << ", seed " << seed;
        EXPECT_FALSE(FileExists(run.Journal()));
        endedOld += isOld;
        endedNew += isNew;
        next.Process().Kill();
    }
    std::printf("kill test: %d ended old, %d ended new\n", endedOld, endedNew);
}

}  // namespace

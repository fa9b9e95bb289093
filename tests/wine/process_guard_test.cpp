// The running-program guard against a real installation directory and real
// running programs: copies of the fake product program under product names.
#include "install/process_guard.h"
#include "settings/upgrade_settings.h"
#include "app_process.h"
#include "paths.h"
#include "wait.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace uidriver;

// One settings object for the whole test program, built on the first call and shared by every
// caller.
CUpgradeSettings& AppSettings()
{
    static CUpgradeSettings settings;
    return settings;
}

namespace {

const char kProductKey[] = "SOFTWARE\\Quenzel R&D\\Halvik";

// Copies the names out and sorts them, so comparisons ignore the order in which the directory was
// listed.
std::vector<std::string> Sorted(const CStringArray& names)
{
    std::vector<std::string> sorted;
    for (int i = 0; i < names.GetSize(); ++i)
        sorted.push_back(names[i].str());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

class ProcessGuardTest : public testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        // Named after the process id, so concurrent runs in the same prefix use separate
        // directories.
        m_work = JoinPath(temp, "process_guard_" + std::to_string(GetCurrentProcessId()));
        m_install = JoinPath(m_work, "product");
        m_elsewhere = JoinPath(m_work, "elsewhere");
        ASSERT_TRUE(MakeDirectories(m_install));
        ASSERT_TRUE(MakeDirectories(m_elsewhere));

        DWORD disposition = 0;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kProductKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &m_key, &disposition),
                  ERROR_SUCCESS);
        // Remembers whether the key was new, so TearDown deletes it only in that case and leaves
        // an earlier key in place.
        m_createdKey = disposition == REG_CREATED_NEW_KEY;
        // Points AppPath at the test's product directory; the size includes the terminating zero.
        ASSERT_EQ(RegSetValueExA(m_key, "AppPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(m_install.c_str()),
                                 static_cast<DWORD>(m_install.size() + 1)),
                  ERROR_SUCCESS);
    }

    void TearDown() override
    {
        m_running.clear();  // kills them
        if (m_key) {
            RegDeleteValueA(m_key, "AppPath");
            RegCloseKey(m_key);
            if (m_createdKey)
                RegDeleteKeyA(HKEY_CURRENT_USER, kProductKey);
        }
        // Runs only after the processes are gone, because the file of a running program cannot be
        // deleted.
        RemoveTree(m_work);
    }

    void PutFile(const std::string& directory, const std::string& name)
    {
        ASSERT_TRUE(CopyFileA(FakeProductExePath().c_str(), JoinPath(directory, name).c_str(), FALSE))
            << name;
    }

    DWORD Run(const std::string& directory, const std::string& name)
    {
        PutFile(directory, name);
        m_running.push_back(std::make_unique<AppProcess>());
        // Started with the argument "wait" and its own directory as working directory; a failed
        // start is recorded but the test goes on.
        if (!m_running.back()->Start(JoinPath(directory, name), "wait", directory))
            ADD_FAILURE() << "cannot start " << name;
        return m_running.back()->Id();
    }

    // What the frame would terminate now.
    std::set<DWORD> Guard()
    {
        CStringArray names;
        ListProductExecutables(names);
        DWORD ids[kMaxProcessIds];
        // Only the first count entries are filled; a set drops their order so results compare
        // regardless of it.
        int count = FindRunningProductProcesses(names, ids);
        return std::set<DWORD>(ids, ids + count);
    }

    std::string m_work, m_install, m_elsewhere;
    HKEY m_key = nullptr;
    bool m_createdKey = false;
    std::vector<std::unique_ptr<AppProcess>> m_running;
};

struct ListingCase {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::string> directories;
    std::vector<std::string> expected;
};

TEST_F(ProcessGuardTest, ListsTheExecutablesOfTheInstallationDirectory)
{
    const ListingCase cases[] = {
        {"executables only, lower-cased, directories skipped",
         {"Dorvane.EXE", "kelvarin.exe", "readme.txt", "halvik.dll", "Bresmont.ini"},
         {"tools.exe", "temp"},
         {"dorvane.exe", "kelvarin.exe"}},
        {"a single executable", {"dorvane.exe"}, {}, {"dorvane.exe"}},
        {"Big5 name kept", {"升級ABC.EXE"}, {}, {"升級abc.exe"}},
        {"no executable", {"readme.txt"}, {"bin.exe"}, {}},
    };
    for (const ListingCase& c : cases) {
        // Each case starts from an empty installation directory.
        RemoveTree(m_install);
        ASSERT_TRUE(MakeDirectories(m_install));
        // Through the ANSI calls, so that Big5 names arrive as Big5.
        for (const std::string& file : c.files)
            ASSERT_TRUE(CopyFileA(FakeProductExePath().c_str(), JoinPath(m_install, file).c_str(), FALSE)) << file;
        for (const std::string& directory : c.directories)
            ASSERT_TRUE(CreateDirectoryA(JoinPath(m_install, directory).c_str(), nullptr)) << directory;

        CStringArray names;
        // A leftover entry checks that listing replaces the array's contents instead of appending
        // to them.
        names.Add("stale.exe");
        ListProductExecutables(names);
        EXPECT_EQ(Sorted(names), c.expected) << c.what;
    }
}

TEST_F(ProcessGuardTest, NothingRunningReportsNothing)
{
    PutFile(m_install, "dorvane.exe");
    PutFile(m_install, "kelvarin.exe");
    EXPECT_TRUE(Guard().empty());
}

TEST_F(ProcessGuardTest, ReportsProductProgramsByExactNameWhereverTheyRun)
{
    DWORD inPlace = Run(m_install, "dorvane.exe");
    DWORD moved = Run(m_elsewhere, "DORVANE.EXE");
    // mydorvane.exe only contains a product name, and kelvarin.exe runs from the installation
    // directory, yet neither belongs in the expected set. DORVANE.EXE in another directory does
    // belong, so names match exactly but without regard to case.
    Run(m_elsewhere, "mydorvane.exe");
    Run(m_install, "kelvarin.exe");

    const std::set<DWORD> expected = {inPlace, moved};
    std::set<DWORD> found;
    // Started processes may not show up at once, so the guard is queried again through WaitUntil;
    // found keeps the last answer for the check below.
    WaitUntil([&] { return (found = Guard()) == expected; });
    EXPECT_EQ(found, expected);
}

}  // namespace

/*
 * Builds the example upgrade on disk and runs it the way the wizard does. A tree maps relative
 * paths to file contents, and a trailing "/" marks a folder. WriteTree turns such a map into files
 * under a root. TestInstallation writes the old tree, puts the package at temp/package.zip, and
 * splits what is later read back into the installed part and the temp work part. The expected new
 * tree keeps the installed spelling data/keep.txt over the package's Data/Keep.txt. It lists docs/
 * and docs/manual/ even though the package only implies them, and it leaves the files the package
 * does not name as they were.
 */
#include "upgrade_test_support.h"

#include <filesystem>

namespace fs = std::filesystem;

Tree OldInstallation()
{
    return {{"Bresmont.ini", "[Upgrade]\r\n"},
            {"readme.txt", "2.0 readme"},
            {"bin/", ""},
            {"bin/app.exe", "2.0 app"},
            {"data/", ""},
            {"data/keep.txt", "2.0 keep"},
            {"empty/", ""},
            {"untouched.txt", "stays"}};
}

std::vector<uidriver::ZipEntry> NewPackage()
{
    return {{"readme.txt", "2.1 readme"},
            {"bin/app.exe", "2.1 app"},
            {"bin/new.dll", "2.1 new"},
            {"Data/Keep.txt", "2.1 keep"},
            {"docs/manual/intro.txt", "2.1 intro"},
            {"empty/", ""},
            {"logs/", ""}};
}

Tree NewInstallation()
{
    return {{"Bresmont.ini", "[Upgrade]\r\n"},
            {"readme.txt", "2.1 readme"},
            {"bin/", ""},
            {"bin/app.exe", "2.1 app"},
            {"bin/new.dll", "2.1 new"},
            {"data/", ""},
            {"data/keep.txt", "2.1 keep"},
            {"docs/", ""},
            {"docs/manual/", ""},
            {"docs/manual/intro.txt", "2.1 intro"},
            {"empty/", ""},
            {"logs/", ""},
            {"untouched.txt", "stays"}};
}

void WriteTree(const std::string& root, const Tree& tree)
{
    for (const auto& [path, bytes] : tree) {
        fs::path full = fs::path(root) / path;
        // Folder entries only create the folder. For a file entry the parent is created first, so
        // the map's order does not matter for nesting.
        if (path.back() == '/') {
            fs::create_directories(full);
        } else {
            fs::create_directories(full.parent_path());
            WriteWholeFile(full.string(), bytes);
        }
    }
}

TestInstallation::TestInstallation(const Tree& tree, const std::string& package)
{
    WriteTree(Root(), tree);
    // temp must exist before the package can be written into it.
    fs::create_directories(m_root / "temp");
    WriteWholeFile(PackagePath(), package);
}

Tree TestInstallation::Installed() const
{
    Tree installed;
    for (const auto& [path, bytes] : ReadTree(Root())) {
        // Comparing the first five characters drops every entry under temp and also the "temp/"
        // folder entry itself.
        if (path.compare(0, 5, "temp/") != 0)
            installed[path] = bytes;
    }
    return installed;
}

Tree TestInstallation::Work() const
{
    Tree work;
    for (const auto& [path, bytes] : ReadTree(m_root / "temp")) {
        // Staging folders, backups and a journal are kept, so an empty result means the upgrade
        // left no work behind.
        if (path != "package.zip" && path != "upgrade.log")
            work[path] = bytes;
    }
    return work;
}

UpgradeOutcome TestInstallation::Upgrade(TreeFiles& files) const
{
    UpgradeOutcome outcome =
        UpgradeFromPackage(files, PackagePath(), "Bresmont 2.1 Build305", [](std::uint64_t, std::uint64_t) {});
    // The work is removed whatever the outcome, as the wizard does after a failure too.
    RemoveUpgradeWork(files, outcome);
    return outcome;
}

int OperationsBeforeTheFirstRename()
{
    TestInstallation installation;
    FaultyTreeFiles files(installation.Root());
    installation.Upgrade(files);
    for (const std::string& operation : files.History()) {
        // std::stoi reads the number at the start of the first line with " Move ", so history
        // lines must begin with their operation number. -1 means no rename was made.
        if (operation.find(" Move ") != std::string::npos)
            return std::stoi(operation);
    }
    return -1;
}

// An installation and an upgrade package for the transaction's tests: the
// old tree, the package's new files, and the tree each leaves behind.
#pragma once

#include "faulty_tree_files.h"
#include "install/package_upgrade.h"
#include "zip_builder.h"
#include "zip_test_support.h"

#include <map>
#include <string>
#include <vector>

using Tree = std::map<std::string, std::string>;

// The example: an installed 2.0 and a 2.1 package that replaces files
// (one spelled differently in the package), adds files and folders and
// names folders that exist.
Tree OldInstallation();
std::vector<uidriver::ZipEntry> NewPackage();
Tree NewInstallation();

// The installation in a scratch directory, with its package in temp\.
class TestInstallation {
public:
    explicit TestInstallation(const Tree& tree = OldInstallation(),
                              const std::string& package = uidriver::StoredZip(NewPackage()));

    std::string Root() const { return m_root.Path(); }
    std::string PackagePath() const { return m_root / "temp/package.zip"; }
    // Everything outside temp\.
    Tree Installed() const;
    // Everything in temp\ but the package and the log.
    Tree Work() const;

    // The upgrade, then the removal of its work, as the wizard makes them.
    UpgradeOutcome Upgrade(TreeFiles& files) const;

private:
    ScratchDirectory m_root;
};

// The number of the first rename of a whole upgrade of the example.
int OperationsBeforeTheFirstRename();

void WriteTree(const std::string& root, const Tree& tree);

// What a start of the wizard does first: finishes off an upgrade that a
// crash, a killed process or a power cut interrupted, so that the
// installation is exactly the old one or exactly the new one.
#pragma once

#include "platform/files/tree_files.h"

#include <string>

struct RecoveryResult {
    enum Outcome {
        NothingToDo,
        CleanedUp,    // the upgrade had committed; its work folders are gone
        RolledBack,   // the upgrade had not committed; the old files are back
        NotRestored,  // `path` could not be put back, or the journal is damaged; it stays
    };
    Outcome outcome = NothingToDo;
    std::string path;
};

// Reads the journal, if any, and rolls back or cleans up; then removes work
// folders no journal names.
RecoveryResult RecoverUnfinishedUpgrade(TreeFiles& files);

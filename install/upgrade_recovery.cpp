/*
 * Acts on the journal left by an interrupted upgrade and then sweeps the work folders. A committed
 * journal means the new files stand, so only work is removed; an uncommitted one is rolled back. A
 * journal that fails to read or parse reports its own path as NotRestored, and a failed roll-back
 * returns before the sweep.
 */
#include "upgrade_recovery.h"

#include "install/upgrade_commit.h"
#include "install/upgrade_journal.h"
#include "install/upgrade_workspace.h"

RecoveryResult RecoverUnfinishedUpgrade(TreeFiles& files)
{
    RecoveryResult result;
    if (files.Kind(kUpgradeJournalPath) != FileKind::Missing) {
        std::string text;
        UpgradeJournal journal;
        // A journal that cannot be read or trusted moves nothing.
        if (!files.Read(kUpgradeJournalPath, text) || !ParseJournal(text, journal)) {
            result.outcome = RecoveryResult::NotRestored;
            result.path = kUpgradeJournalPath;
            return result;
        }
        if (journal.committed) {
            RemoveCommittedWork(files, journal);
            result.outcome = RecoveryResult::CleanedUp;
        } else if (RollBackCommit(files, journal, result.path)) {
            RemoveRolledBackWork(files, journal);
            result.outcome = RecoveryResult::RolledBack;
        } else {
            result.outcome = RecoveryResult::NotRestored;
            return result;
        }
    }
    // Checked again rather than assumed, so the sweep runs only when no journal remains and
    // folders a remaining journal still names are kept.
    if (files.Kind(kUpgradeJournalPath) == FileKind::Missing)
        RemoveUpgradeLeftovers(files);
    return result;
}

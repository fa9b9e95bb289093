// The first thing a start of the wizard does: an upgrade that a crash, a
// killed process or a power cut interrupted is rolled back (or, when it had
// committed, cleaned up) before anything of the installation is read.
#pragma once

// Recovers and tells the user what happened; false when a file could not
// be put back, in which case the wizard must end (the journal stays for
// the next start).
bool RecoverInterruptedUpgrade();

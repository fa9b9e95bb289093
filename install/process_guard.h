// Finds the running programs of the product, which must be closed before the
// upgrade replaces their files.
#pragma once

#include "collections.h"
#include "win_types.h"

// Room the wizard frame keeps for the ids of running product processes.
constexpr int kMaxProcessIds = 1024;

// Replaces names with the lower-cased file names of the executables in the
// installation directory, in the order of the directory listing.
void ListProductExecutables(CStringArray& names);

// Writes the ids of running processes whose executable name equals one of
// names (without regard to case) into processIds, at most kMaxProcessIds of
// them, and returns how many it wrote. Processes of the upgrade program
// itself are left out; 0 also when the process list cannot be taken.
int FindRunningProductProcesses(const CStringArray& names, DWORD* processIds);

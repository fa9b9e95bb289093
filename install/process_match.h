// Which running processes belong to the product: those whose executable name
// equals the name of one of the product's executables.
#pragma once

#include <vector>

#include "collections.h"
#include "win_types.h"

struct RunningProcess {
    DWORD id;
    CString exeName;  // file name only, as the process list reports it
};

// Writes the ids of the product's processes, in list order and each once,
// into processIds, at most maxIds of them, and returns how many it wrote.
// Names compare without regard to case, and processes named "kelvarin.exe"
// (the upgrade program itself) never match.
int MatchProductProcesses(const CStringArray& names, const std::vector<RunningProcess>& processes,
                          DWORD* processIds, int maxIds);

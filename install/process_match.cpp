#include "install/process_match.h"

namespace {

const char kUpgradeProgramName[] = "kelvarin.exe";

// Equality, not containment: a product "a.exe" must not claim the user's
// own "data.exe", which would then be terminated with its unsaved work.
bool IsListed(const CStringArray& names, const CString& exeName)
{
    for (int i = 0; i < names.GetSize(); ++i)
        if (exeName.CompareNoCase(names[i]) == 0)
            return true;
    return false;
}

}  // namespace

int MatchProductProcesses(const CStringArray& names, const std::vector<RunningProcess>& processes,
                          DWORD* processIds, int maxIds)
{
    int count = 0;
    for (const RunningProcess& process : processes) {
        if (count == maxIds)
            break;
        if (process.exeName.CompareNoCase(kUpgradeProgramName) == 0)
            continue;
        if (IsListed(names, process.exeName))
            processIds[count++] = process.id;
    }
    return count;
}

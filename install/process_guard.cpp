#include "install/process_guard.h"

void ListProductExecutables(CStringArray& names)
{
    names.RemoveAll();
}

int FindRunningProductProcesses(const CStringArray&, DWORD*)
{
    return 0;
}

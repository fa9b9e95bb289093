// The rights answers of the test build of kelvarin.exe (kelvarin_rights,
// tests/trust): with KELVARIN_TEST_RIGHTS=needs-elevation in its
// environment, the installation folder counts as not writable and the
// process as not elevated, the two answers that Wine as root never gives;
// everything else, the "runas" start of the elevated copy included, is the
// product's own. Only this test build links the file, so kelvarin.exe reads
// no such variable: a user's environment cannot change what it decides.
#include "app/rights_host.h"

#include "install/windows_upgrade_rights_host.h"

#include <cstring>
#include <windows.h>

namespace {

bool NeedsElevation()
{
    char value[32] = {};
    DWORD length = GetEnvironmentVariableA("KELVARIN_TEST_RIGHTS", value, sizeof value);
    return length > 0 && length < sizeof value && std::strcmp(value, "needs-elevation") == 0;
}

class EnvironmentRightsHost : public WindowsUpgradeRightsHost {
public:
    using WindowsUpgradeRightsHost::WindowsUpgradeRightsHost;

    bool CanWriteFolder(const CString& folder) override
    {
        return !NeedsElevation() && WindowsUpgradeRightsHost::CanWriteFolder(folder);
    }
    bool IsElevated() override { return !NeedsElevation() && WindowsUpgradeRightsHost::IsElevated(); }
};

}  // namespace

std::unique_ptr<UpgradeRightsHost> MakeUpgradeRightsHost(CWnd* wizard)
{
    return std::make_unique<EnvironmentRightsHost>(wizard);
}

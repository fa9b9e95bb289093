/*
 * Gives the wizard a host that takes its rights answers from Windows.
 */
#include "app/rights_host.h"

#include "install/windows_upgrade_rights_host.h"

std::unique_ptr<UpgradeRightsHost> MakeUpgradeRightsHost(CWnd* wizard)
{
    return std::make_unique<WindowsUpgradeRightsHost>(wizard);
}

// Where the wizard's answers about its rights come from. kelvarin.exe asks
// Windows (app/windows_rights_host.cpp); a test build of it links another
// definition, so that the product itself holds no way to change the answers.
#pragma once

#include "install/upgrade_rights.h"
#include "wnd.h"

#include <memory>

std::unique_ptr<UpgradeRightsHost> MakeUpgradeRightsHost(CWnd* wizard);

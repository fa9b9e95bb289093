#include "install/upgrade_rights.h"

UpgradeRights ObtainUpgradeRights(UpgradeRightsHost& host, const CString& folder, bool keyBuiltIn,
                                  const CString& elevatedParameters)
{
    // An elevated copy that still cannot write would not fare better: the
    // download and the installation report what they cannot write.
    if (host.CanWriteFolder(folder) || host.IsElevated())
        return UpgradeRights::kInstallHere;
    if (!keyBuiltIn)
        return UpgradeRights::kMissing;
    if (host.StartElevatedCopy(elevatedParameters) != ElevatedStart::kStarted)
        return UpgradeRights::kMissing;
    switch (host.WaitForElevatedCopy()) {
    case kElevatedCopyClosed: return UpgradeRights::kDoneByElevatedCopy;
    case kElevatedCopyStartProduct: return UpgradeRights::kDoneAndStartProduct;
    default: break;
    }
    host.ShowWizard();
    return UpgradeRights::kMissing;
}

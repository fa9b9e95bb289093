// The progress page's first step: whether this copy of the wizard may write
// the installation, or an elevated copy of it has to.
#include "install/progress_page.h"

#include "catalogue/built_in_package_trust.h"
#include "install/elevated_request.h"
#include "wizard/upgrade_wizard.h"

BOOL CProgressPage::HaveUpgradeRights(const CString& appPath)
{
    if (m_pRightsHost == nullptr)
        return TRUE;
    auto* wizard = static_cast<CUpgradeWizard*>(GetParent());
    switch (ObtainUpgradeRights(*m_pRightsHost, appPath, BuiltInPackageTrust().HasKey(),
                                ElevatedCopyParameters(appPath, wizard->m_selectedOffer))) {
    case UpgradeRights::kInstallHere:
        return TRUE;
    case UpgradeRights::kMissing:
        ShowFailure("需要系統管理員權限才能升級本系統。");
        return FALSE;
    case UpgradeRights::kDoneByElevatedCopy:
        wizard->CloseAfterElevatedCopy(FALSE);
        return FALSE;
    case UpgradeRights::kDoneAndStartProduct:
        wizard->CloseAfterElevatedCopy(TRUE);
        return FALSE;
    }
    return FALSE;
}

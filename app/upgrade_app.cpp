#include "upgrade_app.h"

#include "app/rights_host.h"
#include "catalogue/built_in_package_trust.h"
#include "catalogue/select_version_page.h"
#include "install/progress_page.h"
#include "install/upgrade_startup.h"
#include "install/upgrade_rights.h"
#include "process_rights.h"
#include "resource.h"
#include "wizard/finish_page.h"
#include "wizard/upgrade_wizard.h"
#include "wizard/welcome_page.h"

CUpgradeApp theApp;

CUpgradeSettings& AppSettings()
{
    return theApp;
}

const MessageMap* CUpgradeApp::GetThisMessageMap()
{
    static const MessageMap map{CWinApp::GetThisMessageMap(), {MapCommand<&CUpgradeApp::OnHelp>(ID_HELP)}};
    return &map;
}

ElevatedRequest CUpgradeApp::ReadCommandLine(CVersionInfo* offer) const
{
    const PackageTrust& trust = BuiltInPackageTrust();
    return ReadElevatedRequest(::GetCommandLineA(), OwnProgramFolder(), trust.HasKey(),
                               [&](const CVersionInfo& candidate) { return trust.IsSigned(candidate); }, offer);
}

BOOL CUpgradeApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControlsStatic();

    CVersionInfo elevatedOffer;
    ElevatedRequest request = ReadCommandLine(&elevatedOffer);
    // Whoever started this copy with a command line it does not accept gets
    // nothing done; the first copy tells its user.
    if (request != ElevatedRequest::kNone && request != ElevatedRequest::kAccepted) {
        m_nExitCode = kElevatedCopyRefused;
        return FALSE;
    }
    const BOOL elevatedCopy = request == ElevatedRequest::kAccepted;
    if (elevatedCopy)
        m_strFixedAppPath = OwnProgramFolder();
    // Before the settings: an interrupted upgrade may have left them half
    // replaced.
    if (!RecoverInterruptedUpgrade())
        return FALSE;
    LoadSettings();

    CUpgradeWizard wizard;
    m_pMainWnd = &wizard;
    wizard.m_strTitle = "升級精靈";
    wizard.m_bElevatedCopy = elevatedCopy;
    if (elevatedCopy)
        wizard.m_selectedOffer = elevatedOffer;

    CWelcomePage welcomePage;
    CSelectVersionPage selectVersionPage;
    CProgressPage progressPage;
    CFinishPage finishPage;
    // The elevated copy neither asks the catalogue nor closes programs: it
    // installs the offer it was given.
    wizard.AddPage(elevatedCopy ? nullptr : &welcomePage, IDD_WELCOME_PAGE);
    wizard.AddPage(elevatedCopy ? nullptr : &selectVersionPage, IDD_SELECT_VERSION_PAGE);
    wizard.AddPage(&progressPage, IDD_PROGRESS_PAGE);
    wizard.AddPage(&finishPage, IDD_FINISH_PAGE);
    std::unique_ptr<UpgradeRightsHost> rightsHost;
    if (!elevatedCopy) {
        rightsHost = MakeUpgradeRightsHost(&wizard);
        progressPage.m_pRightsHost = rightsHost.get();
    }

    // The wizard's modal loop is the program's only one.
    wizard.DoModal();
    if (elevatedCopy)
        m_nExitCode = wizard.m_bProductWanted ? kElevatedCopyStartProduct : kElevatedCopyClosed;
    return FALSE;
}

int CUpgradeApp::ExitInstance()
{
    return m_nExitCode;
}

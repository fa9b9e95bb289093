#include "upgrade_app.h"

#include "catalogue/select_version_page.h"
#include "install/progress_page.h"
#include "install/upgrade_startup.h"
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

BOOL CUpgradeApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControlsStatic();
    // Before the settings: an interrupted upgrade may have left them half
    // replaced.
    if (!RecoverInterruptedUpgrade())
        return FALSE;
    LoadSettings();

    CUpgradeWizard wizard;
    m_pMainWnd = &wizard;
    wizard.m_strTitle = "升級精靈";

    CWelcomePage welcomePage;
    CSelectVersionPage selectVersionPage;
    CProgressPage progressPage;
    CFinishPage finishPage;
    wizard.AddPage(&welcomePage, IDD_WELCOME_PAGE);
    wizard.AddPage(&selectVersionPage, IDD_SELECT_VERSION_PAGE);
    wizard.AddPage(&progressPage, IDD_PROGRESS_PAGE);
    wizard.AddPage(&finishPage, IDD_FINISH_PAGE);

    // The wizard's modal loop is the program's only one.
    wizard.DoModal();
    return FALSE;
}

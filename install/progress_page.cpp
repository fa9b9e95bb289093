#include "progress_page.h"

#include "catalogue/split_string.h"
#include "install/download_worker.h"
#include "install/target_path.h"
#include "settings/upgrade_settings.h"
#include "wizard/upgrade_wizard.h"

CProgressPage::CProgressPage(CWnd* parent) : CDialog(IDD_PROGRESS_PAGE, parent)
{
    TE_InitLibrary();
}

CProgressPage::~CProgressPage()
{
    TE_CleanupLibrary();
}

const MessageMap* CProgressPage::GetThisMessageMap()
{
    static const MessageMap map{CDialog::GetThisMessageMap(),
                                {MapMessage<&CProgressPage::OnDownloadComplete>(WM_DOWNLOAD_COMPLETE)}};
    return &map;
}

void CProgressPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RATE, m_rateText);
    DDX_Control(pDX, IDC_STATUS, m_statusText);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_TITLE, m_title);
    DDX_Control(pDX, IDC_HEADER, m_header);
}

BOOL CProgressPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_header.SetBackgroundColor(0xFFFFFF);
    m_title.SetBackgroundColor(0xFFFFFF);
    m_title.SetFontSize(12);
    m_title.SetFontBold(TRUE);
    return TRUE;
}

void CProgressPage::StartDownload()
{
    m_progress.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    auto* wizard = static_cast<CUpgradeWizard*>(GetParent());
    CString packageList = wizard->m_selectedOffer.m_strPackageURLs;
    SplitString(packageList, m_packageUrls, ";");
    m_statusText.SetWindowText("正在電傳升級包");
    // An offer without a package URL has nothing to fetch or name: the page
    // stays as it is and Cancel is the way out, as after a failed download.
    if (m_packageUrls.IsEmpty())
        return;

    CString appPath;
    ReadAppPath(appPath);
    m_targetPath = PackageDirectory(appPath);
    CreateDirectoryA(m_targetPath, nullptr);
    m_targetPath = PackageTargetPath(m_targetPath, m_packageUrls[0]);

    m_httpDownload.SetNotifyWnd(m_hWnd, WM_DOWNLOAD_COMPLETE, 1);
    DWORD threadId;
    HANDLE worker = CreateThread(nullptr, 0, DownloadThreadProc, this, 0, &threadId);
    if (worker)
        CloseHandle(worker);  // the worker ends by itself; nothing waits for it
}

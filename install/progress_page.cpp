/*
 * Prepares and starts the download of the offer the wizard chose, and shows how the page's work
 * ends. StartDownload reads the offer's package URLs, checks the installation directory, the
 * user's rights and the package's expected hash, then fixes the target file under the temp
 * directory and sets the timeout. Only after all of that does it hand the page to a worker thread.
 * The worker reports back through WM_DOWNLOAD_COMPLETE messages. ShowFailure and ShowOutcome put
 * the page into its final state, with Back disabled and Next enabled.
 */
#include "progress_page.h"

#include "catalogue/built_in_package_trust.h"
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
    // The removal thread is joined first, since destroying a joinable std::thread calls
    // std::terminate.
    if (m_workRemoval.joinable())
        m_workRemoval.join();
    TE_CleanupLibrary();
}

const MessageMap* CProgressPage::GetThisMessageMap()
{
    // Built once and chained to the dialog's map, so messages this page does not handle fall
    // through to CDialog.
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
    // The bar runs from 0 to 100 because ProgressPercent reports whole percents.
    m_progress.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    auto* wizard = static_cast<CUpgradeWizard*>(GetParent());
    CString packageList = wizard->m_selectedOffer.m_strPackageURLs;
    // All URLs are split out, but only element 0 is fetched.
    SplitString(packageList, m_packageUrls, ";");
    m_statusText.SetWindowText("正在電傳升級包");
    CString appPath;
    ReadAppPath(appPath);
    // Without it the package would land at the root of some drive.
    if (appPath.IsEmpty()) {
        ShowFailure("找不到本系統的安裝目錄，無法升級。");
        return;
    }
    if (m_packageUrls.IsEmpty()) {
        ShowFailure("電傳升級包失敗：沒有升級包的網址");
        return;
    }

    // On false the user has already been told or the wizard is closing, so no further message is
    // shown here.
    if (!HaveUpgradeRights(appPath))
        return;
    // Fills m_packageSha256. Refused stops the upgrade, kHash turns on the hash check, and any
    // other answer downloads without a check.
    PackageCheck check = BuiltInPackageTrust().ExpectedPackageHash(wizard->m_selectedOffer, m_packageSha256);
    if (check == PackageCheck::kRefused) {
        ShowFailure(DownloadFailureText(kCheckFailed, 0, CString()));
        return;
    }
    m_checkPackage = check == PackageCheck::kHash;

    m_targetPath = PackageDirectory(appPath);
    CreateDirectoryA(m_targetPath, nullptr);
    // The file name comes from the first URL, or temp.zip when that name is not usable.
    m_targetPath = PackageTargetPath(m_targetPath, m_packageUrls[0]);

    // Seconds become milliseconds, cast to DWORD before the multiplication.
    m_downloadTimeoutMs = static_cast<DWORD>(AppSettings().m_nDownloadTimeout) * 1000;
    m_httpDownload.SetNotifyWnd(m_hWnd, WM_DOWNLOAD_COMPLETE, 1);
    // A fresh report for each download; it is shared because the worker may outlive the page.
    m_downloadReport = std::make_shared<DownloadReport>();
    DWORD threadId;
    // Every member the worker reads must be set above this call, because the worker reads them
    // only once.
    HANDLE worker = CreateThread(nullptr, 0, DownloadThreadProc, this, 0, &threadId);
    if (!worker) {
        ShowFailure("升級程式電傳出錯！", "自動升級");
        return;
    }
    CloseHandle(worker);  // the worker ends by itself; nothing waits for it
}

void CProgressPage::ShowFailure(const CString& message, const char* caption)
{
    GetParent()->MessageBox(message, caption, MB_ICONERROR | MB_OK);
    ShowOutcome("升級失敗");
}

void CProgressPage::ShowOutcome(const char* outcome)
{
    CWnd* wizard = GetParent();
    // Back is disabled and OK, which leads to the finish page, is enabled.
    wizard->GetDlgItem(IDC_BACK)->EnableWindow(FALSE);
    wizard->GetDlgItem(IDOK)->EnableWindow(TRUE);
    m_statusText.SetWindowText(outcome);
    m_title.SetText(outcome);
}

// The progress page's end of the download: progress notices and the
// upgrade from the finished package.
#include "install/progress_page.h"

#include "install/download_worker.h"
#include "install/package_upgrade.h"
#include "install/rate_line.h"
#include "install/upgrade_log.h"
#include "installation_lock.h"
#include "settings/upgrade_settings.h"
#include "wizard/upgrade_wizard.h"

#include <system_error>

LRESULT CProgressPage::OnDownloadComplete(WPARAM wParam, LPARAM lParam)
{
    if (wParam == kDownloadProgressNotice) {
        // The library's record: {unused, total, received}.
        const DWORD* record = reinterpret_cast<const DWORD*>(lParam);
        if (record[1] != 0)
            m_progress.SendMessage(PBM_SETPOS, ProgressPercent(record[2], record[1]));
    } else if (wParam == kDownloadFinished && m_downloadReport && m_downloadReport->finished) {
        m_downloadReport->finished = false;
        // Held until the unpacking is over, so the checked file is the one unpacked.
        FileHold package = std::move(m_downloadReport->package);
        ExtractPackage();
    } else if (wParam == kDownloadFailed && m_downloadReport && m_downloadReport->failed) {
        m_downloadReport->failed = false;  // reported once
        ShowFailure(m_downloadReport->text, m_downloadReport->caption);
    }
    return 0;
}

void CProgressPage::ExtractPackage()
{
    m_statusText.SetWindowText("正在解壓升級包");
    m_progress.SendMessage(PBM_SETPOS, 0);
    const CVersionInfo& offer = static_cast<CUpgradeWizard*>(GetParent())->m_selectedOffer;
    CString title = offer.m_strProduct + " " + offer.m_strVersion + " Build" + offer.m_strBuild;
    CString appPath;
    ReadAppPath(appPath);
    UpgradeOutcome outcome;
    {
        // Held until the commit is over, so that another start of the
        // wizard does not take it for an interrupted one.
        InstallationLock lock(appPath);
        std::unique_ptr<TreeFiles> files = OpenTreeFiles(static_cast<const char*>(appPath));
        outcome = UpgradeFromPackage(*files, static_cast<const char*>(m_targetPath), static_cast<const char*>(title),
                                     [this](std::uint64_t done, std::uint64_t total) {
                                         m_progress.SendMessage(PBM_SETPOS, ProgressPercent(static_cast<DWORD>(done),
                                                                                            static_cast<DWORD>(total)));
                                     });
    }
    const CString path = DisplayPath(outcome.path).c_str();
    switch (outcome.kind) {
    case UpgradeOutcome::Done:
        ShowOutcome("升級完成");
        // What a wizard closed before this ends, or one with no thread to
        // spare, leaves is removed by the next start.
        if (!m_workRemoval.joinable()) {
            try {
                m_workRemoval = std::thread([root = std::string(appPath), outcome] {
                    std::unique_ptr<TreeFiles> files = OpenTreeFiles(root);
                    RemoveUpgradeWork(*files, outcome);
                });
            } catch (const std::system_error&) {
            }
        }
        break;
    case UpgradeOutcome::BrokenPackage:
        ShowFailure("解壓失敗！");
        break;
    case UpgradeOutcome::NoSpace:
        ShowFailure(CString("磁碟空間不足，升級需要 ") + std::to_string(outcome.megabytes).c_str() + " MB。");
        break;
    case UpgradeOutcome::RolledBack:
        ShowFailure("無法替換 " + path + "，已還原原有檔案。");
        break;
    case UpgradeOutcome::NotRestored:
        // The journal stays: the next start of the wizard puts the rest back.
        ShowFailure("無法替換檔案，也無法還原 " + path + "。請關閉使用中的程式後，再執行本精靈。");
        break;
    }
}

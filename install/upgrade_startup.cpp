/*
 * Runs recovery while holding the installation lock, logs the outcome, then tells the user through
 * boxes owned by the desktop. Returns false only when a file could not be put back, which ends the
 * wizard.
 */
#include "install/upgrade_startup.h"

#include "install/upgrade_log.h"
#include "install/upgrade_recovery.h"
#include "installation_lock.h"
#include "settings/upgrade_settings.h"
#include "wnd.h"

bool RecoverInterruptedUpgrade()
{
    CString appPath;
    ReadAppPath(appPath);
    // Without an installation path there is no tree to open, so the start goes on.
    if (appPath.IsEmpty())
        return true;

    // Declared outside the block so the boxes below can read it after the lock's scope ends; no
    // box is shown while the lock is held.
    RecoveryResult result;
    {
        // Waits while another wizard commits into the same installation.
        InstallationLock lock(appPath);
        std::unique_ptr<TreeFiles> files = OpenTreeFiles(static_cast<const char*>(appPath));
        result = RecoverUnfinishedUpgrade(*files);
        UpgradeLog log;
        if (result.outcome == RecoveryResult::RolledBack)
            log.Add("啟動時發現上次升級沒有完成，已還原原有檔案");
        else if (result.outcome == RecoveryResult::CleanedUp)
            log.Add("啟動時清除上次已完成升級的暫存檔");
        else if (result.outcome == RecoveryResult::NotRestored)
            log.Add("啟動時發現上次升級沒有完成，無法還原 " + DisplayPath(result.path));
        // NothingToDo adds no line, so a start with nothing to recover writes no log.
        if (!log.Lines().empty())
            log.Write(*files);
    }

    // No window exists yet: the boxes are the desktop's.
    CWnd desktop;
    if (result.outcome == RecoveryResult::RolledBack)
        desktop.MessageBox("上次升級沒有完成，已還原原有檔案。", "升級精靈", MB_ICONINFORMATION | MB_OK);
    // NothingToDo and CleanedUp show no box and go on; only RolledBack has been shown one.
    if (result.outcome != RecoveryResult::NotRestored)
        return true;
    CString text = CString("上次升級沒有完成，無法還原 ") + DisplayPath(result.path).c_str() +
                   "。請關閉使用中的程式後，再執行本精靈。";
    desktop.MessageBox(text, "錯誤", MB_ICONERROR | MB_OK);
    return false;
}

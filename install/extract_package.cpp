// The progress page's end of the download: progress notices and the
// unpacking of the finished package.
#include "install/progress_page.h"

#include "install/download_worker.h"
#include "install/rate_line.h"
#include "settings/upgrade_settings.h"
#include "zip_archive.h"

namespace {

const DWORD kExtractBufferSize = 65535;

}  // namespace

LRESULT CProgressPage::OnDownloadComplete(WPARAM wParam, LPARAM lParam)
{
    if (wParam == kDownloadProgressNotice) {
        // The library's record: {unused, total, received}.
        const DWORD* record = reinterpret_cast<const DWORD*>(lParam);
        if (record[1] != 0)
            m_progress.SendMessage(PBM_SETPOS, ProgressPercent(record[2], record[1]));
    } else if (wParam == kDownloadFinished) {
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
    CZipArchive archive;
    m_progress.SendMessage(PBM_SETPOS, 0);
    BOOL success = TRUE;
    try {
        archive.Open(m_targetPath, 0, 0);
        CString appPath;
        ReadAppPath(appPath);
        for (int index = 0; index < archive.GetNoEntries(); ++index) {
            if (!archive.ExtractFile(static_cast<DWORD>(index), appPath, kExtractBufferSize)) {
                MessageBox("解壓失敗！", "錯誤", MB_ICONERROR | MB_OK);
                return;
            }
            m_progress.SendMessage(PBM_SETPOS, ProgressPercent(static_cast<DWORD>(index) + 1,
                                                               static_cast<DWORD>(archive.GetNoEntries())));
        }
    } catch (...) {
        success = FALSE;
    }
    ShowOutcome(success ? "升級完成" : "升級失敗");
}

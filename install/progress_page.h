// The wizard's third page: downloads the chosen offer's package and unpacks
// it into the installation directory.
#pragma once

#include "collections.h"
#include "controls.h"
#include "cstring.h"
#include "dialog.h"
#include "install/download_worker.h"
#include "install/upgrade_rights.h"
#include "platform/inet/http_download.h"
#include "resource.h"
#include "wizard/label_ctrl.h"

#include <memory>
#include <thread>

class CProgressPage : public CDialog {
public:
    // Brackets the internet library's lifetime: initialised here, released
    // when the page is destroyed.
    explicit CProgressPage(CWnd* parent = nullptr);
    ~CProgressPage() override;

    // Called by the wizard frame when it enters this page, after it has
    // disabled its Back and Next buttons: names the package file and starts
    // the download worker, which reads the members below once.
    void StartDownload();

    BOOL OnInitDialog() override;

    // Tells the user what went wrong in a box owned by the wizard, then shows
    // the failed state: "升級失敗" in the status line and the title, Next
    // enabled (to the finish page), Back disabled. The installation is as it
    // was.
    void ShowFailure(const CString& message, const char* caption = "錯誤");

    CStringArray m_packageUrls;  // element 0 is fetched
    CHttpDownload m_httpDownload;
    CString m_targetPath;        // the package file
    DWORD m_downloadTimeoutMs = 0;  // to connect, and for each piece of data
    bool m_checkPackage = false;    // the package must hash to m_packageSha256
    unsigned char m_packageSha256[32] = {};
    CStatic m_rateText;
    CStatic m_statusText;
    CProgressCtrl m_progress;
    CLabelCtrl m_title;
    CLabelCtrl m_header;
    // Why the download failed; shared with the worker, which may outlive
    // the page.
    std::shared_ptr<DownloadReport> m_downloadReport;
    // Asked before anything is downloaded whether this copy may write the
    // installation; none in an elevated copy, which goes on regardless.
    UpgradeRightsHost* m_pRightsHost = nullptr;
    // Removes a done upgrade's old files while the user reads the outcome;
    // waited for when the page goes.
    std::thread m_workRemoval;

protected:
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;

    // WM_DOWNLOAD_COMPLETE: a progress notice of the internet library
    // (wParam 2), the finished download (wParam 4) or the failed one
    // (wParam 5). Returns 0.
    LRESULT OnDownloadComplete(WPARAM wParam, LPARAM lParam);
    // Upgrades the installation from the package, all or nothing (staged,
    // then committed), and shows the outcome or the failure.
    void ExtractPackage();
    // TRUE when this copy goes on to download into appPath. Otherwise an
    // elevated copy did the upgrade and the wizard closes, or the user has
    // been told that administrator rights are needed (the failed state).
    BOOL HaveUpgradeRights(const CString& appPath);
    // The end of the page's work: the outcome in the status line and the
    // title, and Next enabled.
    void ShowOutcome(const char* outcome);
};

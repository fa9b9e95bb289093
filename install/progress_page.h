// The wizard's third page: downloads the chosen offer's package and unpacks
// it into the installation directory.
#pragma once

#include "collections.h"
#include "controls.h"
#include "cstring.h"
#include "dialog.h"
#include "platform/inet/http_download.h"
#include "resource.h"
#include "wizard/label_ctrl.h"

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

    CStringArray m_packageUrls;  // element 0 is fetched
    CHttpDownload m_httpDownload;
    CString m_targetPath;        // the package file
    CStatic m_rateText;
    CStatic m_statusText;
    CProgressCtrl m_progress;
    CLabelCtrl m_title;
    CLabelCtrl m_header;

protected:
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;

    // WM_DOWNLOAD_COMPLETE: a progress notice of the internet library
    // (wParam 2) or the finished download (wParam 4). Returns 0.
    LRESULT OnDownloadComplete(WPARAM wParam, LPARAM lParam);
    // Unpacks the package into the installation directory and shows the
    // outcome; enables the wizard's Next unless an entry failed.
    void ExtractPackage();
};

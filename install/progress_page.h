// The wizard's third page: downloads the chosen offer's package and unpacks
// it into the installation directory.
#pragma once

#include "collections.h"
#include "controls.h"
#include "cstring.h"
#include "dialog.h"
#include "resource.h"
#include "wizard/label_ctrl.h"

class CProgressPage : public CDialog {
public:
    explicit CProgressPage(CWnd* parent = nullptr);

    // Called by the wizard frame when it enters this page, after it has
    // disabled its Back and Next buttons.
    void StartDownload();

    BOOL OnInitDialog() override;

    CStringArray m_packageUrls;
    CString m_targetPath;
    CStatic m_rateText;
    CStatic m_statusText;
    CProgressCtrl m_progress;
    CLabelCtrl m_title;
    CLabelCtrl m_header;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Wizard page 3, the last: thanks the user and offers to start the product
// when the wizard closes. Painted white, with the picture strip at its left.
#pragma once

#include "dialog.h"
#include "gdi.h"
#include "wizard/label_ctrl.h"

class CFinishPage : public CDialog {
public:
    explicit CFinishPage(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // Start the product at Finish; read by the frame after UpdateData(TRUE).
    BOOL m_bLaunchProduct;

protected:
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;

private:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    CBrush m_brush;
    CLabelCtrl m_title;
    CLabelCtrl m_launchLabel;
};

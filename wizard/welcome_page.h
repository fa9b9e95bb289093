// Wizard page 0: greets the user and asks them to close the product's other
// programs. Painted white, with the picture strip at its left edge.
#pragma once

#include "dialog.h"
#include "gdi.h"
#include "wizard/label_ctrl.h"

class CWelcomePage : public CDialog {
public:
    explicit CWelcomePage(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

protected:
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;

private:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    CBrush m_brush;
    CLabelCtrl m_text4;
    CLabelCtrl m_text3;
    CLabelCtrl m_text2;
    CLabelCtrl m_text1;
    CLabelCtrl m_title;
};

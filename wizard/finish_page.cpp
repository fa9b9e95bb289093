#include "finish_page.h"

#include "resource.h"

namespace {

const COLORREF kWhite = 0xFFFFFF;

}  // namespace

CFinishPage::CFinishPage(CWnd* parent) : CDialog(IDD_FINISH_PAGE, parent), m_bLaunchProduct(FALSE)
{
}

const MessageMap* CFinishPage::GetThisMessageMap()
{
    static const MessageMap map{CDialog::GetThisMessageMap(), {MapCtlColor<&CFinishPage::OnCtlColor>()}};
    return &map;
}

void CFinishPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TITLE, m_title);
    DDX_Control(pDX, IDC_LAUNCH_LABEL, m_launchLabel);
    DDX_Check(pDX, IDC_LAUNCH_PRODUCT, m_bLaunchProduct);
}

// Runs once, when the wizard starts: the check box is set then and only read
// back at Finish.
BOOL CFinishPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_title.SetBackgroundColor(kWhite);
    m_title.SetFontSize(14);
    m_title.SetFontBold(TRUE);
    m_brush.CreateSolidBrush(kWhite);
    m_launchLabel.SetBackgroundColor(kWhite);
    m_bLaunchProduct = TRUE;
    UpdateData(FALSE);
    return TRUE;
}

// Everything on the page is white, as on the welcome page.
HBRUSH CFinishPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    return m_brush;
}

#include "welcome_page.h"

#include "resource.h"

namespace {

const COLORREF kWhite = 0xFFFFFF;

}  // namespace

CWelcomePage::CWelcomePage(CWnd* parent) : CDialog(IDD_WELCOME_PAGE, parent)
{
}

const MessageMap* CWelcomePage::GetThisMessageMap()
{
    static const MessageMap map{CDialog::GetThisMessageMap(), {MapCtlColor<&CWelcomePage::OnCtlColor>()}};
    return &map;
}

void CWelcomePage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEXT4, m_text4);
    DDX_Control(pDX, IDC_TEXT3, m_text3);
    DDX_Control(pDX, IDC_TEXT2, m_text2);
    DDX_Control(pDX, IDC_TEXT1, m_text1);
    DDX_Control(pDX, IDC_TITLE, m_title);
}

BOOL CWelcomePage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_brush.CreateSolidBrush(kWhite);
    m_title.SetBackgroundColor(kWhite);
    m_title.SetFontSize(14);
    m_title.SetFontBold(TRUE);
    m_text1.SetBackgroundColor(kWhite);
    m_text2.SetBackgroundColor(kWhite);
    m_text3.SetBackgroundColor(kWhite);
    m_text4.SetBackgroundColor(kWhite);
    return TRUE;
}

// Everything on the page is white. The default handling still runs first so
// that a label selects its own font, colour and transparent mode.
HBRUSH CWelcomePage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    return m_brush;
}

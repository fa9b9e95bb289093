#include "progress_page.h"

CProgressPage::CProgressPage(CWnd* parent) : CDialog(IDD_PROGRESS_PAGE, parent)
{
}

void CProgressPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RATE, m_rateText);
    DDX_Control(pDX, IDC_STATUS, m_statusText);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_TITLE, m_title);
    DDX_Control(pDX, IDC_HEADER, m_header);
}

BOOL CProgressPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_header.SetBackgroundColor(0xFFFFFF);
    m_title.SetBackgroundColor(0xFFFFFF);
    m_title.SetFontSize(12);
    m_title.SetFontBold(TRUE);
    return TRUE;
}

void CProgressPage::StartDownload()
{
}

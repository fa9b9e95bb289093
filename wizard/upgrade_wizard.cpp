/*
 * Runs the upgrade wizard as one dialog whose pages, registered with AddPage, are all created in
 * OnInitDialog inside the placeholder's rectangle; SetActivePage then shows one at a time after
 * taking back its data. OnOK steps forward, closing the product's running programs when leaving
 * page 0 and starting the download on entering the progress page; on the last page it collects
 * every page's data and finishes. OnBack steps back, and OnCancel asks before destroying the page
 * windows. An elevated copy jumps to the progress page through a posted message and at Finish only
 * records whether the product is wanted, so that the first copy starts it in
 * CloseAfterElevatedCopy.
 */
#include "upgrade_wizard.h"

#include <shellapi.h>

#include "catalogue/select_version_page.h"
#include "install/progress_page.h"
#include "resource.h"
#include "screen_dpi.h"
#include "settings/upgrade_settings.h"
#include "win_app.h"
#include "wizard/about_dlg.h"
#include "wizard/finish_page.h"

namespace {

const char kBackCaption[] = "<< 上一步(&B)";
const char kNextCaption[] = "下一步(&N) >>";
const char kFinishCaption[] = "完成";
const char kCancelCaption[] = "取消(&C)";

// Posted rather than handled inline, so that the progress page is entered only after OnInitDialog
// has returned and the wizard is showing.
const UINT WM_ENTER_PROGRESS_PAGE = WM_APP + 1;

}  // namespace

// A current page of -1 means no page is shown yet, so the first SetActivePage has nothing to take
// data from or hide.
CUpgradeWizard::CUpgradeWizard(CWnd* parent)
    : CDialog(IDD_UPGRADE_WIZARD, parent), m_strTitle("Wizard"), m_nCurrentPage(-1),
      m_hIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME))
{
}

const MessageMap* CUpgradeWizard::GetThisMessageMap()
{
    static const MessageMap map{CDialog::GetThisMessageMap(),
                                {
                                    MapMessage<&CUpgradeWizard::OnSysCommand>(WM_SYSCOMMAND),
                                    MapMessage<&CUpgradeWizard::OnPaint>(WM_PAINT),
                                    MapMessage<&CUpgradeWizard::OnQueryDragIcon>(WM_QUERYDRAGICON),
                                    MapCommand<&CUpgradeWizard::OnBack>(IDC_BACK),
                                    MapMessage<&CUpgradeWizard::OnEnterProgressPage>(WM_ENTER_PROGRESS_PAGE),
                                }};
    return &map;
}

void CUpgradeWizard::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_AREA, m_placeholder);
}

void CUpgradeWizard::AddPage(CDialog* page, UINT templateId)
{
    m_pages.Add(page);
    m_templateIds.Add(templateId);
}

CDialog* CUpgradeWizard::GetPage(int index) const
{
    return static_cast<CDialog*>(m_pages[index]);
}

BOOL CUpgradeWizard::OnInitDialog()
{
    CDialog::OnInitDialog();

    CMenu systemMenu = GetSystemMenu(FALSE);
    if (systemMenu.m_hMenu != nullptr) {
        CString aboutItem = LoadResourceString(IDS_ABOUTBOX);
        if (!aboutItem.IsEmpty()) {
            systemMenu.AppendMenu(MF_SEPARATOR);
            systemMenu.AppendMenu(MF_STRING, IDM_ABOUTBOX, aboutItem);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // The placeholder reports screen coordinates; converting them to the wizard's client
    // coordinates places each child page exactly over it.
    if (m_pages.GetSize() > 0) {
        RECT area;
        m_placeholder.GetWindowRect(&area);
        ScreenToClient(&area);
        // Every page initialises here, before the wizard is first shown.
        for (int index = 0; index < m_pages.GetSize(); ++index) {
            CDialog* page = GetPage(index);
            if (page == nullptr)
                continue;
            // AddPage adds to both arrays together, so the template at this index belongs to this
            // page; null entries are skipped and never created.
            page->Create(m_templateIds[index], this);
            ScalePicturesToScreen(page->m_hWnd);
            page->SetWindowPos(nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                               SWP_NOZORDER);
        }
        // The elevated copy opens on page 2, leaving pages 0 and 1 created but never shown.
        SetActivePage(m_bElevatedCopy ? kProgressPage : 0);
    }

    SetWindowText(m_strTitle);
    Button(IDC_BACK)->SetWindowText(kBackCaption);
    // With only one page, OK finishes at once and Back is hidden.
    if (m_pages.GetSize() > 1) {
        Button(IDOK)->SetWindowText(kNextCaption);
    } else {
        Button(IDOK)->SetWindowText(kFinishCaption);
        Button(IDC_BACK)->ShowWindow(SW_HIDE);
    }
    Button(IDCANCEL)->SetWindowText(kCancelCaption);
    Button(IDC_BACK)->EnableWindow(FALSE);
    if (m_bElevatedCopy)
        ::PostMessageA(m_hWnd, WM_ENTER_PROGRESS_PAGE, 0, 0);
    return TRUE;
}

LRESULT CUpgradeWizard::OnEnterProgressPage(WPARAM, LPARAM)
{
    EnterProgressPage();
    return 0;
}

void CUpgradeWizard::EnterProgressPage()
{
    Button(IDC_BACK)->EnableWindow(FALSE);
    Button(IDOK)->EnableWindow(FALSE);
    static_cast<CProgressPage*>(GetPage(kProgressPage))->StartDownload();
}

void CUpgradeWizard::SetActivePage(int index)
{
    if (m_nCurrentPage >= 0 && m_nCurrentPage < m_pages.GetSize() && GetPage(m_nCurrentPage) != nullptr) {
        CDialog* shown = GetPage(m_nCurrentPage);
        // A failed UpdateData leaves the current page shown and the index unchanged.
        if (!shown->UpdateData(TRUE))
            return;
        shown->ShowWindow(SW_HIDE);
    }
    m_nCurrentPage = index;
    if (index >= 0 && index < m_pages.GetSize() && GetPage(index) != nullptr)
        GetPage(index)->ShowWindow(SW_SHOW);
}

void CUpgradeWizard::DestroyPages()
{
    for (int index = 0; index < m_pages.GetSize(); ++index) {
        if (CDialog* page = GetPage(index))
            page->DestroyWindow();
    }
}

BOOL CUpgradeWizard::CloseRunningProductPrograms()
{
    ListProductExecutables(m_exeNames);
    // The returned count bounds the loop over m_processIds below.
    int count = FindRunningProductProcesses(m_exeNames, m_processIds);
    if (count == 0)
        return TRUE;
    if (MessageBox("您正在使用本系統其他程式，需先關閉才能線上升級。\n是否關閉?", "關閉師", MB_YESNO) != IDYES)
        return FALSE;
    // The frame neither waits for the processes to end nor checks again.
    for (int i = 0; i < count; ++i) {
        HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, m_processIds[i]);
        if (process != nullptr) {
            ::TerminateProcess(process, 0);
            ::CloseHandle(process);
        }
    }
    return TRUE;
}

BOOL CUpgradeWizard::OfferSelected()
{
    // The elevated copy was given its offer.
    if (GetPage(kSelectVersionPage) == nullptr)
        return TRUE;
    auto* selectPage = static_cast<CSelectVersionPage*>(GetPage(kSelectVersionPage));
    // Next stays disabled until at least one offer is selected in the list.
    return selectPage->m_listOffers.GetSelectedCount() > 0;
}

void CUpgradeWizard::OnOK()
{
    // Only leaving page 0 checks for running programs; if the user declines, the wizard stays on
    // page 0.
    if (m_nCurrentPage == 0 && !CloseRunningProductPrograms())
        return;

    // With four pages the last index is 3: Next on page 2 moves to 3, and Next on 3 finishes.
    if (m_nCurrentPage >= LastPageIndex()) {
        Finish();
        return;
    }

    // Order matters: on page 2, EnterProgressPage runs after OK was enabled from OfferSelected, so
    // its disabling of Back and OK wins.
    SetActivePage(m_nCurrentPage + 1);
    if (m_nCurrentPage == LastPageIndex()) {
        Button(IDOK)->SetWindowText(kFinishCaption);
        Button(IDC_BACK)->ShowWindow(SW_HIDE);
    }
    Button(IDC_BACK)->EnableWindow(TRUE);
    Button(IDOK)->EnableWindow(OfferSelected());
    if (m_nCurrentPage == kProgressPage)
        EnterProgressPage();
}

void CUpgradeWizard::Finish()
{
    for (int index = 0; index < m_pages.GetSize(); ++index)
        if (GetPage(index) != nullptr)
            GetPage(index)->UpdateData(TRUE);
    // Every page has just given its data, so the finish page's check box holds the user's last
    // choice.
    BOOL productWanted = static_cast<CFinishPage*>(GetPage(kFinishPage))->m_bLaunchProduct;
    // An elevated copy would start the product elevated: the first copy,
    // which waits for it, starts it with the user's own rights.
    if (m_bElevatedCopy)
        m_bProductWanted = productWanted;
    else if (productWanted)
        StartProduct();
    DestroyPages();
    CDialog::OnOK();
}

void CUpgradeWizard::StartProduct()
{
    CString appPath;
    ReadAppPath(appPath);
    // By its full path: a bare name would also be looked up on the search
    // path and could start some other program of that name.
    if (!appPath.IsEmpty())
        ::ShellExecuteA(nullptr, nullptr, appPath + "\\dorvane.exe", nullptr, appPath, SW_SHOWDEFAULT);
}

void CUpgradeWizard::CloseAfterElevatedCopy(BOOL startProduct)
{
    if (startProduct)
        StartProduct();
    DestroyPages();
    CDialog::OnOK();
}

void CUpgradeWizard::OnBack()
{
    // Leaving the last page restores the Next caption, since OnOK set it to Finish there.
    if (m_nCurrentPage > 0) {
        if (m_nCurrentPage == LastPageIndex())
            Button(IDOK)->SetWindowText(kNextCaption);
        SetActivePage(m_nCurrentPage - 1);
    }
    if (m_nCurrentPage <= 0)
        Button(IDC_BACK)->EnableWindow(FALSE);
    // OK is re-enabled because OfferSelected or the progress page may have disabled it.
    Button(IDOK)->EnableWindow(TRUE);
}

void CUpgradeWizard::OnCancel()
{
    if (MessageBox("《升級精靈》尚未完成您的升級。是否關閉本精靈？", "升級精靈", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    DestroyPages();
    CDialog::OnCancel();
}

void CUpgradeWizard::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The system uses the low four bits of system command IDs, so they are masked off before
    // comparing.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CUpgradeWizard::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
    RECT client;
    GetClientRect(&client);
    // Centres the icon; for example, a 33-pixel-wide client area and a 32-pixel icon give x = (33
    // - 32 + 1) / 2 = 1.
    int x = (client.right - client.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    int y = (client.bottom - client.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HICON CUpgradeWizard::OnQueryDragIcon()
{
    return m_hIcon;
}

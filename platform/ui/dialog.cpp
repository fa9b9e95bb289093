/*
 * Provides the dialog base class and the data-exchange helpers its pages use. DoModal and Create
 * pass the object's address as the creation parameter. DialogProc takes it at WM_INITDIALOG, binds
 * the window to the object with SubclassWindow and calls OnInitDialog, which loads member values
 * into the controls with UpdateData(FALSE). OnOK writes them back with UpdateData(TRUE) and closes
 * only when that succeeds.
 */
#include "dialog.h"

#include "win_app.h"

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    // Binds only once, so repeated exchanges leave a control that is already bound alone.
    if (control.m_hWnd == nullptr)
        control.SubclassDlgItem(static_cast<UINT>(id), pDX->m_pDlgWnd);
}

void DDX_Text(CDataExchange* pDX, int id, CString& value)
{
    HWND control = pDX->GetControl(id);
    if (pDX->m_bSaveAndValidate)
        CWnd::FromHandle(control)->GetWindowText(value);
    else
        ::SetWindowTextA(control, value);
}

void DDX_Check(CDataExchange* pDX, int id, BOOL& value)
{
    HWND control = pDX->GetControl(id);
    // BM_GETCHECK can also return 2 for an indeterminate box, and that value is stored as is.
    if (pDX->m_bSaveAndValidate)
        value = static_cast<BOOL>(::SendMessageA(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent)
{
}

const MessageMap* CDialog::GetThisMessageMap()
{
    // Chains to CWnd's map, routing IDOK to OnOK and IDCANCEL to OnCancel.
    static const MessageMap map{CWnd::GetThisMessageMap(),
                                {MapCommand<&CDialog::OnOK>(IDOK), MapCommand<&CDialog::OnCancel>(IDCANCEL)}};
    return &map;
}

// The dialog manager's procedure: binds the window to its object when it
// initialises. From then on the object's window procedure sees every message
// first and hands the rest to the dialog manager, so this returns FALSE.
INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    CDialog* dialog = reinterpret_cast<CDialog*>(lParam);
    dialog->SubclassWindow(hwnd);
    return dialog->OnInitDialog();
}

INT_PTR CDialog::DoModal()
{
    HWND owner = nullptr;
    // An explicit parent owns the dialog. Otherwise the application's main window does, unless
    // this dialog is itself that window.
    if (m_pParentWnd != nullptr) {
        owner = m_pParentWnd->m_hWnd;
    } else if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd != this) {
        owner = app->m_pMainWnd->m_hWnd;
    }
    return ::DialogBoxParamA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), owner, &CDialog::DialogProc,
                             reinterpret_cast<LPARAM>(this));
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    // Modeless: returns at once, and the object must outlive the window because DialogProc binds
    // it.
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    HWND owner = parent != nullptr ? parent->m_hWnd : nullptr;
    return ::CreateDialogParamA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(templateId), owner, &CDialog::DialogProc,
                                reinterpret_cast<LPARAM>(this))
        != nullptr;
}

void CDialog::EndDialog(int result)
{
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

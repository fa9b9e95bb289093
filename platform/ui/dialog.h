// Dialogs from templates: modal ones run by the dialog manager's own loop,
// modeless ones as children of another window, with data exchange between
// their controls and the object's members.
#pragma once

#include <windows.h>

#include "cstring.h"
#include "wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    // The handle of the dialog's control with the id.
    HWND GetControl(int id) const { return ::GetDlgItem(m_pDlgWnd->m_hWnd, id); }

    BOOL m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;
};

// Binds the control with the id to the object, once.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
// The control's text and a member text.
void DDX_Text(CDataExchange* pDX, int id, CString& value);
// A check box's state (0 clear, 1 checked, 2 indeterminate) and a member.
void DDX_Check(CDataExchange* pDX, int id, BOOL& value);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Runs the dialog modally and returns the value it was ended with.
    // Without a parent it is owned by the application's main window.
    virtual INT_PTR DoModal();
    // Creates the dialog modelessly, a child of parent when the template
    // says so; returns FALSE when the window could not be made.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result);

    // Runs UpdateData(FALSE) once; TRUE lets the dialog manager set the focus.
    virtual BOOL OnInitDialog();

protected:
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // IDOK: reads the data back and ends with IDOK. IDCANCEL (also Escape and
    // the close box): ends with IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
};

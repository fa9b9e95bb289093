// Window objects: a C++ object bound to a Win32 window, receiving that
// window's messages through its message map.
#pragma once

#include <windows.h>

#include "cstring.h"
#include "gdi.h"
#include "message_map.h"

class CDataExchange;

// A menu that the window owns; the object only names it.
class CMenu {
public:
    explicit CMenu(HMENU menu = nullptr) : m_hMenu(menu) {}
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr);

    HMENU m_hMenu;
};

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    // A window still bound to its object is destroyed with it.
    ~CWnd() override;

    // The object bound to the window or, for a window nobody bound, a wrapper
    // that the layer keeps; null for a null handle.
    static CWnd* FromHandle(HWND hwnd);
    // The bound object only; null when none.
    static CWnd* FromHandlePermanent(HWND hwnd);

    // Binds the window to this object and routes its messages through the
    // object's message map, the window's own procedure behind it.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    CWnd* GetParent() const;
    CWnd* GetDlgItem(int id) const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL ShowWindow(int command);
    BOOL IsIconic() const;
    void SetWindowText(const char* text);
    void GetWindowText(CString& text) const;
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ScreenToClient(LPRECT rect) const;
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    BOOL RedrawWindow(const RECT* update = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    BOOL DestroyWindow();
    HICON SetIcon(HICON icon, BOOL bigIcon);
    CMenu GetSystemMenu(BOOL revert) const;
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

    // Data exchange between the window's controls and the object's members:
    // FALSE fills the controls, TRUE reads them back.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    HWND m_hWnd = nullptr;

protected:
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    virtual void DoDataExchange(CDataExchange* pDX);
    // Called once a window has been bound by SubclassWindow, before any of
    // its messages reaches the object.
    virtual void PreSubclassWindow() {}
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The window's own handling of a message, behind the message map.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Default handlers that derived maps fall back on.
    // Offers the request to the child's reflected colour handler first.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();

private:
    static LRESULT CALLBACK StandardWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(HWND hwnd);
    void DetachAfterDestroy();
    bool ReflectCtlColor(CDC* pDC, UINT nCtlColor, HBRUSH& brush);

    WNDPROC m_pfnSuper = nullptr;
    bool m_bPermanent = false;
};

// How WM_CTLCOLOR* and WM_NOTIFY handlers are called.
template <class T>
HBRUSH CallCtlColorHandler(HBRUSH (T::*handler)(CDC*, CWnd*, UINT), CCmdTarget& target, CDC* pDC, CWnd* pWnd,
                           UINT nCtlColor)
{
    return (static_cast<T&>(target).*handler)(pDC, pWnd, nCtlColor);
}

template <class T>
HBRUSH CallReflectedCtlColorHandler(HBRUSH (T::*handler)(CDC*, UINT), CCmdTarget& target, CDC* pDC,
                                    UINT nCtlColor)
{
    return (static_cast<T&>(target).*handler)(pDC, nCtlColor);
}

template <class T>
void CallNotifyHandler(void (T::*handler)(NMHDR*, LRESULT*), CCmdTarget& target, NMHDR* header, LRESULT* result)
{
    (static_cast<T&>(target).*handler)(header, result);
}

// Entry for every WM_CTLCOLOR* message of a window's children and itself:
// HBRUSH OnCtlColor(CDC*, CWnd* child, UINT nCtlColor).
template <auto Handler>
MessageMapEntry MapCtlColor()
{
    return {MessageKind::CtlColor, 0, 0, [](CCmdTarget& target, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                CDC dc(reinterpret_cast<HDC>(wParam));
                CWnd* child = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
                return reinterpret_cast<LRESULT>(
                    CallCtlColorHandler(Handler, target, &dc, child, message - WM_CTLCOLORMSGBOX));
            }};
}

// Entry for a control's own answer to its parent's colour request:
// HBRUSH CtlColor(CDC*, UINT nCtlColor).
template <auto Handler>
MessageMapEntry MapCtlColorReflect()
{
    return {MessageKind::ReflectedCtlColor, 0, 0,
            [](CCmdTarget& target, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
                CDC dc(reinterpret_cast<HDC>(wParam));
                UINT nCtlColor = message - kReflectedMessageBase - WM_CTLCOLORMSGBOX;
                return reinterpret_cast<LRESULT>(CallReflectedCtlColorHandler(Handler, target, &dc, nCtlColor));
            }};
}

// Entry for a control's WM_NOTIFY: void OnX(NMHDR*, LRESULT* result).
template <auto Handler>
MessageMapEntry MapNotify(UINT code, UINT id)
{
    return {MessageKind::Notify, code, id, [](CCmdTarget& target, UINT, WPARAM, LPARAM lParam) -> LRESULT {
                LRESULT result = 0;
                CallNotifyHandler(Handler, target, reinterpret_cast<NMHDR*>(lParam), &result);
                return result;
            }};
}

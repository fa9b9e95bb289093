/*
 * Binds C++ objects to Win32 windows and routes messages through them. SubclassWindow records the
 * object in a process-wide handle map and installs StandardWindowProc. StandardWindowProc looks
 * the object up and runs its message map, then the application's map for commands, then the
 * window's previous procedure, and unbinds the object at WM_NCDESTROY. FromHandle gives handles
 * that have no bound object a lasting wrapper. A colour request that a parent receives is offered
 * first, reflected, to the child control's own map.
 */
#include "wnd.h"

#include "dialog.h"
#include "win_app.h"

#include <memory>
#include <unordered_map>

namespace {

// Windows are used by the user-interface thread only; the download worker
// talks to them through plain handles.
struct HandleMaps {
    // Holds the windows bound by SubclassWindow, each mapped to its object until WM_NCDESTROY
    // removes it.
    std::unordered_map<HWND, CWnd*> permanent;
    // A wrapper only holds its handle, so one made for a handle stays right
    // for whatever window later bears it: they are made once and kept.
    std::unordered_map<HWND, std::unique_ptr<CWnd>> wrappers;
};

HandleMaps& Handles()
{
    static HandleMaps maps;
    return maps;
}

}  // namespace

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const char* text)
{
    return ::AppendMenuA(m_hMenu, flags, id, text);
}

CWnd::~CWnd()
{
    // Only windows bound through Attach are destroyed; wrappers from FromHandle and unbound
    // objects leave their window alone.
    if (m_hWnd != nullptr && m_bPermanent)
        ::DestroyWindow(m_hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    auto found = Handles().permanent.find(hwnd);
    return found == Handles().permanent.end() ? nullptr : found->second;
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (hwnd == nullptr)
        return nullptr;
    if (CWnd* bound = FromHandlePermanent(hwnd))
        return bound;
    std::unique_ptr<CWnd>& wrapper = Handles().wrappers[hwnd];
    // operator[] inserts an empty slot the first time a handle is looked up; the wrapper is
    // created once and its pointer stays valid afterwards.
    if (!wrapper) {
        wrapper = std::make_unique<CWnd>();
        wrapper->m_hWnd = hwnd;
    }
    return wrapper.get();
}

void CWnd::Attach(HWND hwnd)
{
    m_hWnd = hwnd;
    m_bPermanent = true;
    Handles().permanent[hwnd] = this;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    // Refuses a null handle, an object that is already bound to a window, and a window that is
    // already bound to another object.
    if (hwnd == nullptr || m_hWnd != nullptr || FromHandlePermanent(hwnd) != nullptr)
        return FALSE;
    Attach(hwnd);
    PreSubclassWindow();
    // The previous procedure is kept in m_pfnSuper, and DefWindowProc passes unhandled messages on
    // to it.
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StandardWindowProc)));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

// The window is gone: give it back its own procedure and unbind it.
void CWnd::DetachAfterDestroy()
{
    ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    Handles().permanent.erase(m_hWnd);
    // The application's main window is cleared when it was this object, so later ownerless dialogs
    // are not given a dead owner.
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    m_bPermanent = false;
}

LRESULT CALLBACK CWnd::StandardWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = FromHandlePermanent(hwnd);
    // A message for a window with no bound object gets default handling.
    if (wnd == nullptr)
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    // Unbinding after WindowProc lets the handlers still see WM_NCDESTROY with the object intact;
    // after that the handle is no longer valid.
    if (message == WM_NCDESTROY)
        wnd->DetachAfterDestroy();
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (DispatchToMap(message, wParam, lParam, result))
        return result;
    // Commands no window handles go on to the application.
    CWinApp* app = AfxGetApp();
    // Only WM_COMMAND goes on to the application's map, and only after every map of this window
    // has declined it.
    if (message == WM_COMMAND && app != nullptr && app->DispatchToMap(message, wParam, lParam, result))
        return result;
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper != nullptr)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

const MessageMap* CWnd::GetThisMessageMap()
{
    // Every window answers colour requests through OnCtlColor unless a derived map places its own
    // entry ahead of this one.
    static const MessageMap map{CCmdTarget::GetThisMessageMap(), {MapCtlColor<&CWnd::OnCtlColor>()}};
    return &map;
}

bool CWnd::ReflectCtlColor(CDC* pDC, UINT nCtlColor, HBRUSH& brush)
{
    LRESULT result = 0;
    // Shifted into the reflected range: for WM_CTLCOLORSTATIC, nCtlColor is WM_CTLCOLORSTATIC -
    // WM_CTLCOLORMSGBOX = 6, and the child's own map receives kReflectedMessageBase +
    // WM_CTLCOLORSTATIC.
    if (!DispatchToMap(kReflectedMessageBase + WM_CTLCOLORMSGBOX + nCtlColor,
                       reinterpret_cast<WPARAM>(pDC->m_hDC), 0, result))
        return false;
    brush = reinterpret_cast<HBRUSH>(result);
    return true;
}

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH brush = nullptr;
    // A dialog's own background request names the dialog itself, so it is not reflected back to
    // it; a child with no reflected entry falls through to the default.
    if (pWnd != nullptr && pWnd != this && pWnd->ReflectCtlColor(pDC, nCtlColor, brush))
        return brush;
    HWND child = pWnd != nullptr ? pWnd->m_hWnd : nullptr;
    // The original message is rebuilt from nCtlColor so that the window's own procedure supplies
    // its usual colours.
    return reinterpret_cast<HBRUSH>(DefWindowProc(WM_CTLCOLORMSGBOX + nCtlColor,
                                                  reinterpret_cast<WPARAM>(pDC->m_hDC),
                                                  reinterpret_cast<LPARAM>(child)));
}

void CWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    DefWindowProc(WM_SYSCOMMAND, nID, lParam);
}

void CWnd::OnPaint()
{
    DefWindowProc(WM_PAINT, 0, 0);
}

void CWnd::DoDataExchange(CDataExchange*)
{
}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetDlgItem(int id) const
{
    return FromHandle(::GetDlgItem(m_hWnd, id));
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    return ::EnableWindow(m_hWnd, enable);
}

BOOL CWnd::ShowWindow(int command)
{
    return ::ShowWindow(m_hWnd, command);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

void CWnd::SetWindowText(const char* text)
{
    ::SetWindowTextA(m_hWnd, text);
}

void CWnd::GetWindowText(CString& text) const
{
    int length = ::GetWindowTextLengthA(m_hWnd);
    // One extra byte holds the terminator; the string is then cut to the count actually copied,
    // which may be smaller than the reported length.
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    int copied = ::GetWindowTextA(m_hWnd, buffer.data(), length + 1);
    buffer.resize(static_cast<std::size_t>(copied));
    text = CString(std::move(buffer));
}

void CWnd::GetWindowRect(LPRECT rect) const
{
    ::GetWindowRect(m_hWnd, rect);
}

void CWnd::GetClientRect(LPRECT rect) const
{
    ::GetClientRect(m_hWnd, rect);
}

// A RECT is two POINTs, left-top and right-bottom, so both corners are mapped from screen
// coordinates.
void CWnd::ScreenToClient(LPRECT rect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    HWND after = insertAfter != nullptr ? insertAfter->m_hWnd : nullptr;
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}

BOOL CWnd::RedrawWindow(const RECT* update, HRGN region, UINT flags)
{
    return ::RedrawWindow(m_hWnd, update, region, flags);
}

BOOL CWnd::DestroyWindow()
{
    // Returns FALSE without calling Win32 when the object holds no window.
    return m_hWnd != nullptr && ::DestroyWindow(m_hWnd);
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

CMenu CWnd::GetSystemMenu(BOOL revert) const
{
    return CMenu(::GetSystemMenu(m_hWnd, revert));
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type)
{
    return ::MessageBoxA(m_hWnd, text, caption, type);
}

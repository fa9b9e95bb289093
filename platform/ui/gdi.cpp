/*
 * Wraps GDI handles: brushes and fonts own their object and delete it when it is replaced or
 * destroyed, while device contexts only pass a borrowed HDC to the calls.
 */
#include "gdi.h"

#include "wnd.h"

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    BOOL deleted = ::DeleteObject(m_hObject);
    // The handle is dropped even when deletion fails, so it is never deleted twice; an object with
    // no handle answers FALSE.
    m_hObject = nullptr;
    return deleted;
}

BOOL CBrush::CreateSolidBrush(COLORREF colour)
{
    DeleteObject();
    m_hObject = ::CreateSolidBrush(colour);
    return m_hObject != nullptr;
}

BOOL CFont::CreateFontIndirect(const LOGFONT* description)
{
    DeleteObject();
    m_hObject = ::CreateFontIndirectA(description);
    return m_hObject != nullptr;
}

HGDIOBJ CDC::SelectObject(CGdiObject* object)
{
    return ::SelectObject(m_hDC, object->m_hObject);
}

COLORREF CDC::SetTextColor(COLORREF colour)
{
    return ::SetTextColor(m_hDC, colour);
}

int CDC::SetBkMode(int mode)
{
    return ::SetBkMode(m_hDC, mode);
}

BOOL CDC::DrawIcon(int x, int y, HICON icon)
{
    return ::DrawIcon(m_hDC, x, y, icon);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd)
{
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
}

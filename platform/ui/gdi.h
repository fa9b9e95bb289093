// GDI objects and device contexts.
#pragma once

#include <windows.h>

class CWnd;

// Owns one GDI object and deletes it with itself.
class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    ~CGdiObject() { DeleteObject(); }

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL DeleteObject();

    HGDIOBJ m_hObject = nullptr;
};

class CBrush : public CGdiObject {
public:
    BOOL CreateSolidBrush(COLORREF colour);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* description);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

// A device context that someone else owns (a colour request's, a paint's).
class CDC {
public:
    explicit CDC(HDC dc = nullptr) : m_hDC(dc) {}
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HGDIOBJ SelectObject(CGdiObject* object);
    COLORREF SetTextColor(COLORREF colour);
    int SetBkMode(int mode);
    BOOL DrawIcon(int x, int y, HICON icon);

    HDC m_hDC;
};

// The device context of one WM_PAINT, from BeginPaint to EndPaint.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC();

    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};

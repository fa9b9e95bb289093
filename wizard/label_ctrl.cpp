#include "label_ctrl.h"

#include "screen_dpi.h"

CLabelCtrl::CLabelCtrl()
    : m_crText(::GetSysColor(COLOR_WINDOWTEXT)), m_hBackBrush(::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE)))
{
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof m_lf, &m_lf);
    m_font.CreateFontIndirect(&m_lf);
}

CLabelCtrl::~CLabelCtrl()
{
    m_font.DeleteObject();
    if (m_hBackBrush != nullptr)
        ::DeleteObject(m_hBackBrush);
}

const MessageMap* CLabelCtrl::GetThisMessageMap()
{
    static const MessageMap map{CStatic::GetThisMessageMap(), {MapCtlColorReflect<&CLabelCtrl::CtlColor>()}};
    return &map;
}

CLabelCtrl& CLabelCtrl::SetText(const CString& text)
{
    SetWindowText(text);
    return *this;
}

CLabelCtrl& CLabelCtrl::SetFontSize(int size)
{
    m_lf.lfHeight = -ScaleToScreen(size);
    RebuildFont();
    RedrawNow();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetFontBold(BOOL bold)
{
    m_lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    RebuildFont();
    RedrawNow();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetBackgroundColor(COLORREF colour)
{
    if (m_hBackBrush != nullptr)
        ::DeleteObject(m_hBackBrush);
    m_hBackBrush = ::CreateSolidBrush(colour);
    return *this;
}

CLabelCtrl& CLabelCtrl::RebuildFont()
{
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&m_lf);
    GiveFontToControl();
    return *this;
}

void CLabelCtrl::PreSubclassWindow()
{
    GiveFontToControl();
}

// A static control selects its own font after it has asked its parent for
// colours, so the font selected in CtlColor alone would not show: the
// control gets the label's font as its own as well (without a redraw).
void CLabelCtrl::GiveFontToControl()
{
    if (m_hWnd != nullptr)
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), FALSE);
}

void CLabelCtrl::RedrawNow()
{
    if (m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

HBRUSH CLabelCtrl::CtlColor(CDC* pDC, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC) {
        pDC->SelectObject(&m_font);
        pDC->SetTextColor(m_crText);
        pDC->SetBkMode(TRANSPARENT);
    }
    return m_hBackBrush;
}

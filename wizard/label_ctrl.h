// The text control of the wizard pages: a static control with its own font,
// text colour and background brush, bound to a template's static control.
#pragma once

#include <windows.h>

#include "controls.h"
#include "cstring.h"
#include "gdi.h"

class CLabelCtrl : public CStatic {
public:
    // Default GUI font, window-text colour, button-face background.
    CLabelCtrl();
    ~CLabelCtrl() override;

    // Setters return the label, so that calls can be chained.
    CLabelCtrl& SetText(const CString& text);
    // Character height in pixels at 96 DPI, scaled to the screen's DPI so
    // that the heading keeps its place on the page; redraws at once.
    CLabelCtrl& SetFontSize(int size);
    // Weight 700 or 400; redraws at once.
    CLabelCtrl& SetFontBold(BOOL bold);
    // Replaces (and deletes) the background brush; used from the next paint.
    CLabelCtrl& SetBackgroundColor(COLORREF colour);
    // Makes the font anew from the whole description.
    CLabelCtrl& RebuildFont();

protected:
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    void PreSubclassWindow() override;
    // The parent's colour request for this label, reflected back to it.
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);

private:
    void RedrawNow();
    void GiveFontToControl();

    COLORREF m_crText;
    HBRUSH m_hBackBrush;
    LOGFONT m_lf;
    CFont m_font;
};

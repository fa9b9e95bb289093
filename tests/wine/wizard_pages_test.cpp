// The label control and the white welcome and finish pages, asked for their
// colours the way their controls ask when they paint. Parents are made from
// the About box's template, which stays hidden.
#include "dialog.h"
#include "resource.h"
#include "wizard/finish_page.h"
#include "wizard/label_ctrl.h"
#include "wizard/welcome_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

// In COLORREF's 0x00BBGGRR layout, 0xFFFFFF is RGB(255, 255, 255).
const COLORREF kWhite = 0xFFFFFF;

// Turns a font handle into its LOGFONTA fields, so tests compare height, weight and face rather
// than handles.
LOGFONTA Describe(HGDIOBJ font)
{
    LOGFONTA description = {};
    ::GetObjectA(font, sizeof description, &description);
    return description;
}

// Compares brushes by colour, because each setter or request may hand out a different handle.
COLORREF BrushColour(HBRUSH brush)
{
    LOGBRUSH description = {};
    ::GetObjectA(brush, sizeof description, &description);
    return description.lbColor;
}

// What a control gets back from its parent's colour handling.
struct Answer {
    HBRUSH brush;
    LOGFONTA font;
    // Kept alongside the description, so a destruction test can check that this exact font object
    // was deleted.
    HGDIOBJ fontHandle;
    COLORREF textColour;
    int backgroundMode;
};

// Uses a fresh memory DC whose text colour is set to the marker RGB(1,1,1). It sends the request
// and snapshots the brush, the selected font, the text colour and the background mode before
// deleting the DC. A handler that leaves the DC alone leaves the marker in place.
Answer AskColours(HWND parent, HWND control, UINT message = WM_CTLCOLORSTATIC)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    ::SetTextColor(dc, RGB(1, 1, 1));
    auto brush = reinterpret_cast<HBRUSH>(
        ::SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    // The font is read as the DC's current object, so a handler must select its font into the DC,
    // not merely own it.
    HGDIOBJ font = ::GetCurrentObject(dc, OBJ_FONT);
    Answer answer = {brush, Describe(font), font, ::GetTextColor(dc), ::GetBkMode(dc)};
    ::DeleteDC(dc);
    return answer;
}

// Reference font for rows whose expected height is 0 and for labels left untouched.
LOGFONTA DefaultGuiFont()
{
    return Describe(::GetStockObject(DEFAULT_GUI_FONT));
}

// A label bound to the heading of a page whose parent has the platform's
// colour handling, as on the version selection and progress pages.
struct BoundLabel {
    // Binds the label to the finish template's IDC_TITLE on a plain CDialog page, so the only
    // special colour handling is the label's own.
    BoundLabel()
    {
        parent.Create(IDD_ABOUTBOX);
        page.Create(IDD_FINISH_PAGE, &parent);
        label->SubclassDlgItem(IDC_TITLE, &page);
        control = label->m_hWnd;
    }

    Answer Ask(UINT message = WM_CTLCOLORSTATIC) const { return AskColours(page.m_hWnd, control, message); }
    LOGFONTA ControlFont() const
    {
        return Describe(reinterpret_cast<HGDIOBJ>(::SendMessageA(control, WM_GETFONT, 0, 0)));
    }

    CDialog parent{IDD_ABOUTBOX};
    CDialog page{IDD_FINISH_PAGE};
    // Held by unique_ptr, so a test can destroy the label alone with reset() and check what it
    // released.
    std::unique_ptr<CLabelCtrl> label = std::make_unique<CLabelCtrl>();
    HWND control = nullptr;
};

// With no setters called, the request must yield the default GUI font, the window text colour, a
// transparent background and a button-face brush. The control itself also keeps the default face.
TEST(LabelCtrl, UntouchedLabelDrawsInTheSystemDefaults)
{
    BoundLabel bound;
    Answer answer = bound.Ask();
    EXPECT_EQ(answer.font.lfHeight, DefaultGuiFont().lfHeight);
    EXPECT_EQ(answer.font.lfWeight, DefaultGuiFont().lfWeight);
    EXPECT_STREQ(answer.font.lfFaceName, DefaultGuiFont().lfFaceName);
    EXPECT_EQ(answer.textColour, ::GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(answer.backgroundMode, TRANSPARENT);
    EXPECT_EQ(BrushColour(answer.brush), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_STREQ(bound.ControlFont().lfFaceName, DefaultGuiFont().lfFaceName);
}

TEST(LabelCtrl, FontChangesAccumulateInEitherOrder)
{
    // The steps run in both orders. An expected height of -14 for size 14 shows the size is
    // applied as a negative character height.
    enum Step { Size14, Size12, Bold, NotBold };
    struct Case {
        const char* name;
        std::initializer_list<Step> steps;
        LONG height;  // 0: the default font's
        LONG weight;
    };
    const Case cases[] = {
        {"size then bold", {Size14, Bold}, -14, FW_BOLD},
        {"bold then size", {Bold, Size14}, -14, FW_BOLD},
        {"not bold is 400", {NotBold}, 0, FW_NORMAL},
        {"bold undone keeps the size", {Size12, Bold, NotBold}, -12, FW_NORMAL},
    };
    for (const Case& c : cases) {
        BoundLabel bound;
        for (Step step : c.steps) {
            // Each setter returns the label itself so that calls can chain, and the next line
            // compares addresses.
            CLabelCtrl& returned = step == Size14   ? bound.label->SetFontSize(14)
                                   : step == Size12 ? bound.label->SetFontSize(12)
                                   : step == Bold   ? bound.label->SetFontBold(TRUE)
                                                    : bound.label->SetFontBold(FALSE);
            EXPECT_EQ(&returned, bound.label.get());
        }
        // For example, "not bold is 400" expects height 0, so the default font's height is checked
        // with weight FW_NORMAL.
        LONG height = c.height != 0 ? c.height : DefaultGuiFont().lfHeight;
        Answer answer = bound.Ask();
        EXPECT_EQ(answer.font.lfHeight, height) << c.name;
        EXPECT_EQ(answer.font.lfWeight, c.weight) << c.name;
        // The control draws with the same font.
        EXPECT_EQ(bound.ControlFont().lfHeight, height) << c.name;
        EXPECT_EQ(bound.ControlFont().lfWeight, c.weight) << c.name;
    }
}

// Sets three backgrounds in a row. GetObjectType returns 0 for a deleted handle, so both earlier
// brushes must read 0 unless the last brush reused their handle value.
TEST(LabelCtrl, ReplacingTheBackgroundLeavesOneBrush)
{
    BoundLabel bound;
    HBRUSH initial = bound.Ask().brush;
    bound.label->SetBackgroundColor(RGB(255, 0, 0));
    HBRUSH first = bound.Ask().brush;
    bound.label->SetBackgroundColor(kWhite);
    HBRUSH second = bound.Ask().brush;

    EXPECT_EQ(BrushColour(second), kWhite);
    // A replaced brush is deleted (unless its handle was reused at once).
    for (HBRUSH old : {initial, first})
        EXPECT_TRUE(old == second || ::GetObjectType(old) == 0);
}

// A WM_CTLCOLORBTN request gets the label's brush. The DC keeps the marker text colour and does
// not receive the 14 size font.
TEST(LabelCtrl, OtherRequestsGetTheBrushButLeaveTheDeviceContext)
{
    BoundLabel bound;
    bound.label->SetFontSize(14).SetBackgroundColor(RGB(0, 0, 255));
    Answer answer = bound.Ask(WM_CTLCOLORBTN);
    EXPECT_EQ(BrushColour(answer.brush), RGB(0, 0, 255));
    EXPECT_EQ(answer.textColour, RGB(1, 1, 1));
    EXPECT_NE(answer.font.lfHeight, -14);
}

TEST(LabelCtrl, SetTextChangesTheControlsText)
{
    BoundLabel bound;
    EXPECT_EQ(&bound.label->SetText("升級完成"), bound.label.get());
    char text[32] = {};
    ::GetWindowTextA(bound.control, text, sizeof text);
    EXPECT_STREQ(text, "升級完成");
}

// The handles come from an earlier request. After reset(), the brush, the font and the label's
// window must all be gone.
TEST(LabelCtrl, DestructionReleasesFontAndBrush)
{
    BoundLabel bound;
    bound.label->SetFontBold(TRUE).SetBackgroundColor(kWhite);
    Answer answer = bound.Ask();
    bound.label.reset();
    EXPECT_EQ(::GetObjectType(answer.brush), 0u);
    EXPECT_EQ(::GetObjectType(answer.fontHandle), 0u);
    EXPECT_FALSE(::IsWindow(bound.control));
}

template <class Page>
struct CreatedPage {
    // Builds any page class over a hidden About box parent. Ask looks the control up by id on that
    // page.
    explicit CreatedPage(UINT templateId)
    {
        parent.Create(IDD_ABOUTBOX);
        page.Create(templateId, &parent);
    }
    Answer Ask(int id, UINT message = WM_CTLCOLORSTATIC) const
    {
        return AskColours(page.m_hWnd, ::GetDlgItem(page.m_hWnd, id), message);
    }

    CDialog parent{IDD_ABOUTBOX};
    Page page;
};

struct LabelLook {
    int id;
    LONG height;  // 0: the default font's
    LONG weight;
};

// For each label, checks for a white brush, the expected font and a transparent background. It
// then checks that the page's own WM_CTLCOLORDLG request also gives white. ask is a callable, so
// one helper serves every page type.
void ExpectWhiteWithFonts(const char* pageName, const std::function<Answer(int, UINT)>& ask,
                          std::initializer_list<LabelLook> labels, HWND page)
{
    for (const LabelLook& look : labels) {
        Answer answer = ask(look.id, WM_CTLCOLORSTATIC);
        LONG height = look.height != 0 ? look.height : DefaultGuiFont().lfHeight;
        EXPECT_EQ(BrushColour(answer.brush), kWhite) << pageName << " " << look.id;
        EXPECT_EQ(answer.font.lfHeight, height) << pageName << " " << look.id;
        EXPECT_EQ(answer.font.lfWeight, look.weight) << pageName << " " << look.id;
        EXPECT_EQ(answer.backgroundMode, TRANSPARENT) << pageName << " " << look.id;
    }
    Answer background = AskColours(page, page, WM_CTLCOLORDLG);
    EXPECT_EQ(BrushColour(background.brush), kWhite) << pageName << " background";
}

TEST(WhitePages, WelcomePageIsWhiteWithABoldHeading)
{
    // The heading is expected at 14 and bold, while the four text labels keep the default font's
    // height and weight.
    CreatedPage<CWelcomePage> welcome(IDD_WELCOME_PAGE);
    ExpectWhiteWithFonts(
        "welcome", [&](int id, UINT message) { return welcome.Ask(id, message); },
        {{IDC_TITLE, -14, FW_BOLD},
         {IDC_TEXT1, 0, DefaultGuiFont().lfWeight},
         {IDC_TEXT2, 0, DefaultGuiFont().lfWeight},
         {IDC_TEXT3, 0, DefaultGuiFont().lfWeight},
         {IDC_TEXT4, 0, DefaultGuiFont().lfWeight}},
        welcome.page.m_hWnd);
}

TEST(WhitePages, FinishPageIsWhiteWithABoldHeadingAndAWhiteCheckBox)
{
    CreatedPage<CFinishPage> finish(IDD_FINISH_PAGE);
    ExpectWhiteWithFonts(
        "finish", [&](int id, UINT message) { return finish.Ask(id, message); },
        {{IDC_TITLE, -14, FW_BOLD}, {IDC_LAUNCH_LABEL, 0, DefaultGuiFont().lfWeight}}, finish.page.m_hWnd);
    // The check box must get white for both the static and the button kind of request.
    for (UINT message : {WM_CTLCOLORSTATIC, WM_CTLCOLORBTN})
        EXPECT_EQ(BrushColour(finish.Ask(IDC_LAUNCH_PRODUCT, message).brush), kWhite);
}

// m_bLaunchProduct starts FALSE and is TRUE after Create, shown as a checked box. A click changes
// only the box until UpdateData(TRUE) copies it back.
TEST(WhitePages, FinishPageStartsCheckedAndReadsTheBoxBack)
{
    CDialog parent(IDD_ABOUTBOX);
    parent.Create(IDD_ABOUTBOX);
    CFinishPage finish;
    EXPECT_FALSE(finish.m_bLaunchProduct);
    finish.Create(IDD_FINISH_PAGE, &parent);
    HWND box = ::GetDlgItem(finish.m_hWnd, IDC_LAUNCH_PRODUCT);
    EXPECT_TRUE(finish.m_bLaunchProduct);
    EXPECT_EQ(::SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);

    ::SendMessageA(box, BM_CLICK, 0, 0);
    EXPECT_TRUE(finish.m_bLaunchProduct) << "read only by UpdateData(TRUE)";
    finish.UpdateData(TRUE);
    EXPECT_FALSE(finish.m_bLaunchProduct);
}

}  // namespace

// The window-class layer in real windows: message-map dispatch, command
// routing, data exchange, reflected colour requests, handle maps, modal
// ownership and list positions. Uses the program's own dialog templates; the
// parents are made from the About box's template, which stays hidden (Wine
// takes seconds to take down a shown application window without a window
// manager).
#include "controls.h"
#include "dialog.h"
#include "resource.h"
#include "win_app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Private message numbers above WM_APP, so no system or control message collides with them.
// kBaseOnly is mapped only in BaseDialog, kOverridden in both classes and kUnmapped in neither.
constexpr UINT kBaseOnly = WM_APP + 1;
constexpr UINT kOverridden = WM_APP + 2;
constexpr UINT kUnmapped = WM_APP + 3;

// What the handlers saw, in order.
std::vector<std::string> g_calls;

// Dialog over the About box template whose map chains to CDialog's. OnOK and OnCancel only record
// the call instead of ending the dialog, so the window stays alive across cases.
class BaseDialog : public CDialog {
public:
    BaseDialog() : CDialog(IDD_ABOUTBOX) {}

protected:
    static const MessageMap* GetThisMessageMap()
    {
        // A function-local static, so the map is built once, on the first call. Its first argument
        // links to CDialog's map, so a lookup that finds no entry here continues there.
        static const MessageMap map{CDialog::GetThisMessageMap(),
                                    {MapMessage<&BaseDialog::OnBaseOnly>(kBaseOnly),
                                     MapMessage<&BaseDialog::OnOverriddenInBase>(kOverridden),
                                     MapCommand<&BaseDialog::OnBackInBase>(IDC_BACK)}};
        return &map;
    }
    // Dispatch reads the virtual hook, while subclasses chain to the static GetThisMessageMap, so
    // each class needs both.
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    void OnOK() override { g_calls.push_back("OnOK"); }
    void OnCancel() override { g_calls.push_back("OnCancel"); }

private:
    // The results 11, 12, 21 and 22 are all different, so a test can tell from SendMessage's
    // result which handler answered.
    LRESULT OnBaseOnly(WPARAM wParam, LPARAM) { g_calls.push_back("base:" + std::to_string(wParam)); return 11; }
    LRESULT OnOverriddenInBase(WPARAM, LPARAM) { g_calls.push_back("base:overridden"); return 12; }
    void OnBackInBase() { g_calls.push_back("base:back"); }
};

class DerivedDialog : public BaseDialog {
protected:
    static const MessageMap* GetThisMessageMap()
    {
        // Chains to BaseDialog's map. The kOverridden entry here must win over the base entry, and
        // LVN_ITEMCHANGED matches only when idFrom is IDC_OFFER_LIST.
        static const MessageMap map{
            BaseDialog::GetThisMessageMap(),
            {MapMessage<&DerivedDialog::OnOverridden>(kOverridden),
             MapNotify<&DerivedDialog::OnListChanged>(LVN_ITEMCHANGED, IDC_OFFER_LIST)}};
        return &map;
    }
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

private:
    LRESULT OnOverridden(WPARAM, LPARAM) { g_calls.push_back("derived:overridden"); return 21; }
    // A notify handler reports through *result rather than a return value, and the sender receives
    // that value as the WM_NOTIFY result.
    void OnListChanged(NMHDR* header, LRESULT* result)
    {
        g_calls.push_back("derived:notify:" + std::to_string(header->idFrom));
        *result = 22;
    }
};

// Application object whose map handles ID_HELP, used to check a command that no window in the
// chain handles.
class TestApp : public CWinApp {
protected:
    static const MessageMap* GetThisMessageMap()
    {
        static const MessageMap map{CWinApp::GetThisMessageMap(), {MapCommand<&TestApp::OnHelpCommand>(ID_HELP)}};
        return &map;
    }
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

private:
    void OnHelpCommand() { g_calls.push_back("app:help"); }
};

// Each test gets a freshly created modeless DerivedDialog and an empty call log. SetUp asserts the
// creation, so Send never targets a window that failed to open.
class MessageMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls.clear();
        ASSERT_TRUE(dialog.Create(IDD_ABOUTBOX));
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessageA(dialog.m_hWnd, message, wParam, lParam);
    }

    LRESULT Notify(UINT_PTR id, UINT code)
    {
        // The NMHDR lives in this stack frame, which is enough because SendMessageA returns only
        // after the handler has run. Matching uses only idFrom and code.
        NMHDR header = {dialog.m_hWnd, id, code};
        return Send(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
    }

    // BN_CLICKED in the high word and a zero lParam make a command that carries no control window.
    LRESULT Command(int id) { return Send(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    DerivedDialog dialog;
};

// For example, kOverridden with wParam 7 returns 21 and logs only "derived:overridden", so the
// base entry is never reached. kBaseOnly finds no derived entry, falls through to BaseDialog, and
// logs "base:7" built from wParam.
TEST_F(MessageMapTest, DerivedEntriesComeFirstAndBasesFillIn)
{
    struct Case {
        UINT message;
        LRESULT result;
        const char* call;
    };
    const Case cases[] = {
        {kOverridden, 21, "derived:overridden"},
        {kBaseOnly, 11, "base:7"},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        EXPECT_EQ(Send(c.message, 7), c.result) << c.call;
        EXPECT_EQ(g_calls, std::vector<std::string>{c.call});
    }
}

// kUnmapped reaches the default processing, which returns 0. WM_GETTEXT must also reach the
// window's own handling and return the same ANSI bytes that were set.
TEST_F(MessageMapTest, UnmappedMessagesGetTheWindowsOwnHandling)
{
    EXPECT_EQ(Send(kUnmapped), 0);
    ::SetWindowTextA(dialog.m_hWnd, "升級精靈");
    char text[32] = {};
    Send(WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "升級精靈");
    EXPECT_TRUE(g_calls.empty());
}

// IDC_BACK reaches the command entry in the base class's map, while IDOK and IDCANCEL reach the
// OnOK and OnCancel overrides.
TEST_F(MessageMapTest, CommandsReachTheirHandlers)
{
    struct Case {
        int id;
        const char* call;
    };
    const Case cases[] = {{IDC_BACK, "base:back"}, {IDOK, "OnOK"}, {IDCANCEL, "OnCancel"}};
    for (const Case& c : cases) {
        g_calls.clear();
        Command(c.id);
        EXPECT_EQ(g_calls, std::vector<std::string>{c.call});
    }
}

// Escape through the dialog manager, WM_CLOSE and the system Close command must each produce
// exactly one OnCancel call.
TEST_F(MessageMapTest, EscapeAndTheCloseBoxArriveAsCancel)
{
    using Input = void (*)(HWND);
    const Input inputs[] = {
        [](HWND dialog) {
            // A hand-built key-down message, so IsDialogMessageA can treat Escape as a cancel
            // without any real key press.
            MSG escape = {dialog, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
            ::IsDialogMessageA(dialog, &escape);
        },
        [](HWND dialog) { ::SendMessageA(dialog, WM_CLOSE, 0, 0); },
        [](HWND dialog) { ::SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); },
    };
    for (Input input : inputs) {
        g_calls.clear();
        input(dialog.m_hWnd);
        MSG message;
        // Draining the queue delivers anything the input posted rather than sent, so the log is
        // complete before it is checked.
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&message);
        EXPECT_EQ(g_calls, std::vector<std::string>{"OnCancel"});
    }
    // Because the override only logs, none of the three inputs may destroy the dialog.
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
}

TEST_F(MessageMapTest, NotificationsMatchCodeAndControl)
{
    // A match on both the code and the control id returns the 22 stored through *result. The
    // expected log string fixes IDC_OFFER_LIST at 1010.
    EXPECT_EQ(Notify(IDC_OFFER_LIST, LVN_ITEMCHANGED), 22);
    EXPECT_EQ(g_calls, std::vector<std::string>{"derived:notify:1010"});
    g_calls.clear();
    // The first call has the right code from another control and the second has the right control
    // with another code. Neither matches the single entry, so nothing is logged.
    Notify(IDC_OFFER_LIST + 1, LVN_ITEMCHANGED);
    Notify(IDC_OFFER_LIST, LVN_ITEMCHANGING);
    EXPECT_TRUE(g_calls.empty());
}

// Before any application object exists, ID_HELP finds no handler and nothing happens. Once TestApp
// is constructed, the unhandled command reaches its map.
TEST_F(MessageMapTest, CommandsNoWindowHandlesGoToTheApplication)
{
    Command(ID_HELP);
    EXPECT_TRUE(g_calls.empty()) << "no application object yet";
    TestApp app;
    Command(ID_HELP);
    EXPECT_EQ(g_calls, std::vector<std::string>{"app:help"});
}

// A control that answers its parent's colour requests itself.
class ReflectingStatic : public CStatic {
public:
    // A fixed brush colour gives the tests a known handle to compare against. The brush is held in
    // a member for the control's lifetime.
    ReflectingStatic() { m_brush.CreateSolidBrush(RGB(1, 2, 3)); }
    // ~0u marks that no colour request has reached the control yet. CTLCOLOR_* kinds are small
    // numbers, so the mark cannot clash with one.
    UINT m_lastRequest = ~0u;
    CBrush m_brush;

protected:
    static const MessageMap* GetThisMessageMap()
    {
        // The reflected entry lets the control answer the WM_CTLCOLOR* requests that its parent
        // receives for it.
        static const MessageMap map{CStatic::GetThisMessageMap(),
                                    {MapCtlColorReflect<&ReflectingStatic::CtlColor>()}};
        return &map;
    }
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

private:
    // Records the request kind and sets the text colour on the caller's DC. It returns m_brush
    // through CBrush's conversion to HBRUSH.
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
    {
        m_lastRequest = nCtlColor;
        pDC->SetTextColor(RGB(9, 8, 7));
        return m_brush;
    }
};

// The finish page's template as a child of another dialog, with its
// controls bound and exchanged.
class FinishTemplatePage : public CDialog {
public:
    FinishTemplatePage() : CDialog(IDD_FINISH_PAGE) {}

    ReflectingStatic m_title;
    BOOL m_bChecked = FALSE;
    CString m_strLabel;

protected:
    // DDX_Control binds m_title to the IDC_TITLE window. The check and text lines copy in
    // whichever direction UpdateData selects.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_TITLE, m_title);
        DDX_Check(pDX, IDC_LAUNCH_PRODUCT, m_bChecked);
        DDX_Text(pDX, IDC_LAUNCH_LABEL, m_strLabel);
    }
};

class ChildPageTest : public ::testing::Test {
protected:
    // Creates the About box parent first, then the finish template as its child, then a memory DC
    // for colour requests. TearDown deletes only the DC.
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create(IDD_ABOUTBOX));
        ASSERT_TRUE(page.Create(IDD_FINISH_PAGE, &frame));
        dc = ::CreateCompatibleDC(nullptr);
    }
    void TearDown() override { ::DeleteDC(dc); }

    HWND Control(int id) const { return ::GetDlgItem(page.m_hWnd, id); }
    // Sends a colour request to the page the way a control does, with the DC as wParam and the
    // control's handle as lParam.
    HBRUSH AskColours(UINT message, HWND control)
    {
        return reinterpret_cast<HBRUSH>(::SendMessageA(page.m_hWnd, message, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(control)));
    }

    CDialog frame{IDD_ABOUTBOX};
    FinishTemplatePage page;
    HDC dc = nullptr;
};

// Creation runs the first exchange. m_title becomes bound to the template's control, and the
// constructed FALSE and empty text are written into the controls.
TEST_F(ChildPageTest, InitialisationExchangesTheMembersIntoTheControls)
{
    EXPECT_EQ(page.m_title.m_hWnd, Control(IDC_TITLE));
    EXPECT_EQ(::GetParent(page.m_hWnd), frame.m_hWnd);
    // Members as constructed: cleared box, empty text.
    EXPECT_EQ(::SendMessageA(Control(IDC_LAUNCH_PRODUCT), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(::GetWindowTextLengthA(Control(IDC_LAUNCH_LABEL)), 0);
}

// Each case writes the members out with UpdateData(FALSE) and checks the controls. It then changes
// the controls and reads them back with UpdateData(TRUE). The empty string checks that an empty
// label survives both ways.
TEST_F(ChildPageTest, TextAndCheckRoundTrip)
{
    struct Case {
        BOOL checked;
        const char* text;
    };
    // 功 ends in the byte of a backslash; the texts pass as bytes.
    const Case cases[] = {{TRUE, "啟動軟體"}, {FALSE, ""}, {TRUE, "許功蓋 C:\\dir"}, {FALSE, "plain"}};
    for (const Case& c : cases) {
        page.m_bChecked = c.checked;
        page.m_strLabel = c.text;
        ASSERT_TRUE(page.UpdateData(FALSE));
        // BM_GETCHECK gives 1 or 0, so it compares directly against the BOOL.
        EXPECT_EQ(::SendMessageA(Control(IDC_LAUNCH_PRODUCT), BM_GETCHECK, 0, 0), c.checked);
        char shown[64] = {};
        ::GetWindowTextA(Control(IDC_LAUNCH_LABEL), shown, sizeof shown);
        EXPECT_STREQ(shown, c.text);

        // The user changes both; reading back takes the controls' state.
        ::SendMessageA(Control(IDC_LAUNCH_PRODUCT), BM_SETCHECK, !c.checked, 0);
        ::SetWindowTextA(Control(IDC_LAUNCH_LABEL), CString(c.text) + "!");
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(page.m_bChecked, !c.checked);
        EXPECT_EQ(page.m_strLabel, CString(c.text) + "!");
    }
}

// Repeated exchanges must not rebind m_title. The handle stays the same, and the permanent map
// still points at the member.
TEST_F(ChildPageTest, BindingHappensOnceAndSurvivesExchanges)
{
    HWND bound = page.m_title.m_hWnd;
    page.UpdateData(TRUE);
    page.UpdateData(FALSE);
    EXPECT_EQ(page.m_title.m_hWnd, bound);
    // FromHandlePermanent finds only bound objects and never makes temporary wrappers, so a hit
    // proves the real binding.
    EXPECT_EQ(CWnd::FromHandlePermanent(bound), &page.m_title);
}

// The page receives the request, but m_title's reflected handler answers with its brush, its
// request kind and its text colour on the DC.
TEST_F(ChildPageTest, ColourRequestIsReflectedToTheBoundChild)
{
    HBRUSH brush = AskColours(WM_CTLCOLORSTATIC, Control(IDC_TITLE));
    EXPECT_EQ(brush, static_cast<HBRUSH>(page.m_title.m_brush));
    EXPECT_EQ(page.m_title.m_lastRequest, static_cast<UINT>(CTLCOLOR_STATIC));
    EXPECT_EQ(::GetTextColor(dc), RGB(9, 8, 7));

    // A button request for the same control also reaches the reflected handler, this time with the
    // CTLCOLOR_BTN kind.
    AskColours(WM_CTLCOLORBTN, Control(IDC_TITLE));
    EXPECT_EQ(page.m_title.m_lastRequest, static_cast<UINT>(CTLCOLOR_BTN));
}

TEST_F(ChildPageTest, UnboundControlsAndThePageGetTheDefaultBrush)
{
    // The label is not bound, and the page's own background request is not reflected. Each
    // therefore gets a non-null brush that is not m_title's.
    for (HWND target : {Control(IDC_LAUNCH_LABEL), page.m_hWnd}) {
        HBRUSH brush = AskColours(target == page.m_hWnd ? WM_CTLCOLORDLG : WM_CTLCOLORSTATIC, target);
        EXPECT_NE(brush, nullptr);
        EXPECT_NE(brush, static_cast<HBRUSH>(page.m_title.m_brush));
    }
    EXPECT_EQ(page.m_title.m_lastRequest, ~0u);
}

// Destroying the parent also destroys its children. Both objects must then clear their handles and
// leave the permanent map.
TEST_F(ChildPageTest, DestroyingTheWindowsUnbindsTheObjects)
{
    HWND title = page.m_title.m_hWnd;
    HWND pageWindow = page.m_hWnd;
    frame.DestroyWindow();
    EXPECT_EQ(page.m_hWnd, nullptr);
    EXPECT_EQ(page.m_title.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(title), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(pageWindow), nullptr);
}

// A child with no bound object gets a wrapper from GetDlgItem. A second call returns the same
// pointer, yet the wrapper is not in the permanent map. The absent id 4242 gives null.
TEST(HandleMap, UnboundWindowsGetOneLastingWrapper)
{
    CDialog frame(IDD_ABOUTBOX);
    ASSERT_TRUE(frame.Create(IDD_ABOUTBOX));
    CWnd* next = frame.GetDlgItem(IDOK);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_hWnd, ::GetDlgItem(frame.m_hWnd, IDOK));
    EXPECT_EQ(frame.GetDlgItem(IDOK), next);
    EXPECT_EQ(CWnd::FromHandlePermanent(next->m_hWnd), nullptr);
    // GetParent maps the parent handle back to the bound frame object, not to a new wrapper.
    EXPECT_EQ(next->GetParent(), &frame);
    EXPECT_EQ(frame.GetDlgItem(4242), nullptr);
}

// A modal dialog that notes its owner and ends itself at once.
class OwnerProbe : public CDialog {
public:
    explicit OwnerProbe(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) {}
    HWND m_owner = nullptr;

    // Records the owner the modal run gave the window, then ends at once, so DoModal returns
    // IDCANCEL with no user input.
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_owner = ::GetWindow(m_hWnd, GW_OWNER);
        EndDialog(IDCANCEL);
        return TRUE;
    }
};

// With no parent and no main window, the dialog has no owner. Once m_pMainWnd is set it becomes
// the fallback owner, and an explicit parent takes precedence over it.
TEST(ModalDialog, OwnerIsTheParentOrElseTheMainWindow)
{
    CWinApp app;
    CDialog mainWindow(IDD_ABOUTBOX);
    CDialog other(IDD_ABOUTBOX);
    ASSERT_TRUE(mainWindow.Create(IDD_ABOUTBOX));
    ASSERT_TRUE(other.Create(IDD_ABOUTBOX));

    // Runs before m_pMainWnd is set, so there is no fallback owner to use.
    OwnerProbe unowned(nullptr);
    EXPECT_EQ(unowned.DoModal(), IDCANCEL);
    EXPECT_EQ(unowned.m_owner, nullptr);

    app.m_pMainWnd = &mainWindow;
    struct Case {
        CWnd* parent;
        HWND owner;
    };
    const Case cases[] = {{nullptr, mainWindow.m_hWnd}, {&other, other.m_hWnd}};
    for (const Case& c : cases) {
        OwnerProbe probe(c.parent);
        EXPECT_EQ(probe.DoModal(), IDCANCEL);
        EXPECT_EQ(probe.m_owner, c.owner);
    }

    // Destroying the main window must also clear the application's pointer to it.
    mainWindow.DestroyWindow();
    EXPECT_EQ(app.m_pMainWnd, nullptr) << "the main window is forgotten with its window";
}

TEST(ModalDialog, OkReadsTheDataBackAndEndsWithIdOk)
{
    class CheckOnOpen : public CDialog {
    public:
        CheckOnOpen() : CDialog(IDD_ABOUTBOX) {}
        int m_exchanges = 0;
        BOOL OnInitDialog() override
        {
            CDialog::OnInitDialog();
            ::PostMessageA(m_hWnd, WM_COMMAND, IDOK, 0);
            return TRUE;
        }

    protected:
        void DoDataExchange(CDataExchange*) override { ++m_exchanges; }
    } dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_exchanges, 2) << "once filled at start, once read back by OK";
}

// Binds a CListCtrl to the template's list, adds two columns and three rows, and checks text
// through raw list and header messages. It then steps through the selected positions.
TEST(ListControl, RowsColumnsAndSelectedPositions)
{
    CDialog frame(IDD_ABOUTBOX);
    CDialog page(IDD_SELECT_VERSION_PAGE);
    ASSERT_TRUE(frame.Create(IDD_ABOUTBOX));
    ASSERT_TRUE(page.Create(IDD_SELECT_VERSION_PAGE, &frame));
    CListCtrl list;
    ASSERT_TRUE(list.SubclassDlgItem(IDC_OFFER_LIST, &page));

    // InsertColumn returns the position it inserted at, 0 and then 1. The 120 width is checked
    // later through the header.
    EXPECT_EQ(list.InsertColumn(0, "產 品", LVCFMT_LEFT, 120, 0), 0);
    EXPECT_EQ(list.InsertColumn(1, "版 本", LVCFMT_LEFT, 40, 1), 1);
    for (int row = 0; row < 3; ++row) {
        // Each row is inserted at its own index, so the returned index equals row.
        EXPECT_EQ(list.InsertItem(LVIF_TEXT, row, "Bresmont", 0, 0, 0, 0), row);
        EXPECT_TRUE(list.SetItemText(row, 1, "2.2"));
    }
    char cell[16] = {};
    LVITEMA item = {};
    item.iSubItem = 1;
    item.pszText = cell;
    item.cchTextMax = sizeof cell;
    // Reads subitem 1 of the last row straight from the control rather than through the wrapper.
    list.SendMessage(LVM_GETITEMTEXTA, 2, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(cell, "2.2");
    HDITEMA heading = {};
    char title[16] = {};
    // Asks the header for column 0's text and width. The width must be the 120 given to
    // InsertColumn.
    heading.mask = HDI_TEXT | HDI_WIDTH;
    heading.pszText = title;
    heading.cchTextMax = sizeof title;
    ::SendMessageA(reinterpret_cast<HWND>(list.SendMessage(LVM_GETHEADER)), HDM_GETITEMA, 0,
                   reinterpret_cast<LPARAM>(&heading));
    EXPECT_STREQ(title, "產 品");
    EXPECT_EQ(heading.cxy, 120);

    // No row is selected yet, so the first position is null.
    EXPECT_EQ(list.GetFirstSelectedItemPosition(), nullptr);
    LVITEMA select = {};
    select.stateMask = LVIS_SELECTED;
    select.state = LVIS_SELECTED;
    list.SendMessage(LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&select));
    POSITION position = list.GetFirstSelectedItemPosition();
    ASSERT_NE(position, nullptr);
    // Returns the selected index 2 and advances the position to null, because no later row is
    // selected.
    EXPECT_EQ(list.GetNextSelectedItem(position), 2);
    EXPECT_EQ(position, nullptr);
}

// Resource strings come back as code page 950 bytes, and an absent id such as 4242 gives an empty
// string.
TEST(Resources, StringsLoadAsCodePage950Bytes)
{
    EXPECT_EQ(LoadResourceString(IDS_ABOUTBOX), "關於 Kelvarin(&A)...");
    EXPECT_EQ(LoadResourceString(4242), "");
}

}  // namespace

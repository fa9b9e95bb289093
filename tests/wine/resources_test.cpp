// The compiled resources, read back from this test program (which links the
// same resource object as kelvarin.exe): every dialog template control by
// control, the About string in code page 950, the pictures and the version.
#include "resource.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

// One expected or parsed control: its position and size in dialog units, its style without the
// extended style, and its class as a name.
struct Control {
    int id;
    std::wstring cls;
    std::wstring text;  // "#n" for a resource ordinal (a picture)
    DWORD style;
    short x, y, cx, cy;
};

struct Dialog {
    int id;
    bool extended;
    DWORD style;
    DWORD exStyle;
    std::wstring caption;
    short cx, cy;
    std::vector<Control> controls;
};

// Adds the font fields that only the parser fills; the test expects the same font in every
// template.
struct ParsedDialog : Dialog {
    WORD pointSize = 0;
    std::wstring face;
};

// Reads the templates' variable-length fields.
class TemplateReader {
public:
    // Reads little-endian fields through memcpy, so unaligned positions are fine. m_start is kept
    // because alignment is counted from the template's first byte.
    explicit TemplateReader(const BYTE* data) : m_p(data), m_start(data) {}

    WORD Word() { WORD v; memcpy(&v, m_p, 2); m_p += 2; return v; }
    DWORD Dword() { DWORD v; memcpy(&v, m_p, 4); m_p += 4; return v; }
    short Short() { return static_cast<short>(Word()); }
    void Byte() { ++m_p; }
    // Advances to the next multiple of four bytes from the start, where each control template
    // begins.
    void AlignDword() { while ((m_p - m_start) % 4) ++m_p; }

    std::wstring String()
    {
        std::wstring s;
        // Reads UTF-16 units up to the zero terminator, which is consumed but not kept.
        for (WORD c = Word(); c; c = Word())
            s += static_cast<wchar_t>(c);
        return s;
    }

    // A name or an ordinal: empty, 0xFFFF followed by a number, or a string.
    std::wstring NameOrOrdinal()
    {
        WORD first;
        // Peeks at the first word without advancing. 0xFFFF 0x0082 reads as "#130", and a leading
        // zero word reads as the empty string.
        memcpy(&first, m_p, 2);
        if (first == 0xFFFF) {
            Word();
            return L"#" + std::to_wstring(Word());
        }
        return String();
    }

private:
    const BYTE* m_p;
    const BYTE* m_start;
};

std::wstring ClassName(const std::wstring& name)
{
    static const wchar_t* predefined[] = {L"Button", L"Edit", L"Static", L"ListBox", L"ScrollBar", L"ComboBox"};
    // Ordinals 0x80 to 0x85 are the predefined classes in the table's order: "#130" gives 130 -
    // 128 = 2, "Static". Other ordinals and named classes such as "SysListView32" pass through
    // unchanged.
    if (name.size() > 1 && name[0] == L'#') {
        int ordinal = std::stoi(name.substr(1)) - 0x80;
        if (ordinal >= 0 && ordinal < 6)
            return predefined[ordinal];
    }
    return name;
}

ParsedDialog ParseTemplate(int id)
{
    HRSRC res = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (!res)
        throw std::runtime_error("no dialog template " + std::to_string(id));
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, res)));
    TemplateReader r(data);
    ParsedDialog d;
    d.id = id;
    const BYTE extendedSignature[] = {1, 0, 0xFF, 0xFF};  // version 1, then 0xFFFF
    // A template that does not start with these four bytes is read in the classic layout.
    d.extended = memcmp(data, extendedSignature, 4) == 0;
    // The extended header puts the extended style before the style; the classic header has them
    // the other way round.
    if (d.extended) {
        r.Dword();  // version and signature
        r.Dword();  // help id
        d.exStyle = r.Dword();
        d.style = r.Dword();
    } else {
        d.style = r.Dword();
        d.exStyle = r.Dword();
    }
    WORD count = r.Word();
    // The dialog's x and y are read and dropped; only the size is checked.
    r.Short();
    r.Short();
    d.cx = r.Short();
    d.cy = r.Short();
    r.NameOrOrdinal();  // menu
    r.NameOrOrdinal();  // class
    d.caption = r.String();
    // The font block exists only with DS_SETFONT. The extended form adds weight, italic and
    // character set before the face name.
    if (d.style & DS_SETFONT) {
        d.pointSize = r.Word();
        if (d.extended) {
            r.Word();  // weight
            r.Byte();  // italic
            r.Byte();  // character set
        }
        d.face = r.String();
    }
    for (WORD i = 0; i < count; ++i) {
        // Every control template is DWORD-aligned; reading without this step would shift all later
        // fields.
        r.AlignDword();
        Control c;
        if (d.extended) {
            r.Dword();  // help id
            r.Dword();  // extended style
            c.style = r.Dword();
        } else {
            c.style = r.Dword();
            r.Dword();  // extended style
        }
        c.x = r.Short();
        c.y = r.Short();
        c.cx = r.Short();
        c.cy = r.Short();
        // A classic id is a WORD sign-extended through short, so 0xFFFF becomes -1 and matches the
        // -1 ids in the table.
        c.id = d.extended ? static_cast<int>(r.Dword()) : static_cast<short>(r.Word());
        c.cls = ClassName(r.NameOrOrdinal());
        c.text = r.NameOrOrdinal();
        // The creation data is skipped by its byte count, so the next control is read from the
        // right place.
        WORD extra = r.Word();
        for (WORD b = 0; b < extra; ++b)
            r.Byte();
        d.controls.push_back(c);
    }
    return d;
}

// Style sets shared by the table. kPage and kPageEx describe child pages that sit inside the
// wizard and join its tab order.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kText = kChild | SS_LEFT | WS_GROUP;
constexpr DWORD kPage = WS_CHILD | DS_SETFONT | DS_CONTROL;
constexpr DWORD kPageEx = WS_EX_CONTROLPARENT;

// Expected templates, with controls in template order because the test compares them by index. A
// "#n" text is a picture ordinal, and "R&&D" is expected with the doubled ampersand as stored.
const Dialog kDialogs[] = {
    {IDD_ABOUTBOX, false, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0,
     L"關於 Kelvarin", 235, 55,
     {
         {-1, L"Static", L"#128", kChild | SS_ICON, 11, 17, 20, 20},
         {-1, L"Static", L"升級精靈 2.0 版", kText | SS_NOPREFIX, 40, 10, 119, 8},
         {-1, L"Static", L"Copyright (C) Quenzel R&&D", kText, 40, 25, 119, 8},
         {IDOK, L"Button", L"確定", kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 178, 7, 50, 14},
     }},
    {IDD_WELCOME_PAGE, false, kPage, kPageEx, L"", 300, 174,
     {
         {-1, L"Static", L"#134", kChild | SS_BITMAP, 0, 0, 79, 173},
         {IDC_TITLE, L"Static", L"歡迎使用《升級精靈》", kText, 95, 5, 156, 16},
         {IDC_TEXT1, L"Static", L"《升級精靈》可以說明您將您現在使用的系統", kText, 105, 33, 185, 8},
         {IDC_TEXT2, L"Static", L"進行升級。", kText, 91, 47, 97, 8},
         {IDC_TEXT3, L"Static", L"使用本升級程式前，請關閉所有其他正在執行的本系統", kText, 107, 61, 185, 8},
         {IDC_TEXT4, L"Static", L"程式。", kText, 93, 75, 25, 8},
     }},
    {IDD_SELECT_VERSION_PAGE, false, kPage, kPageEx, L"", 300, 174,
     {
         {IDC_HEADER, L"Static", L"", kText, 0, 0, 300, 30},
         {IDC_TITLE, L"Static", L"選擇升級版本", kText, 7, 5, 103, 16},
         {-1, L"Static", L"#140", kChild | SS_BITMAP, 259, 0, 28, 27},
         {-1, L"Static", L"當前版本:", kText, 6, 41, 37, 8},
         {IDC_CURRENT_VERSION, L"Edit", L"", kChild | ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, 54, 41, 221, 14},
         {-1, L"Static", L"新版: (請先選好要電傳升級的新版,若有本系統其它程式正在執行,請關閉)", kText, 5, 59, 273, 8},
         {IDC_OFFER_LIST, L"SysListView32", L"List1",
          kChild | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 8, 71, 285, 97},
     }},
    {IDD_PROGRESS_PAGE, false, kPage, kPageEx, L"", 300, 174,
     {
         {IDC_PROGRESS, L"msctls_progress32", L"Progress1", kChild | WS_BORDER, 15, 72, 251, 14},
         {IDC_HEADER, L"Static", L"", kText, 0, 0, 300, 30},
         {IDC_TITLE, L"Static", L"正在升級", kText, 7, 5, 103, 16},
         {-1, L"Static", L"#140", kChild | SS_BITMAP, 259, 0, 28, 27},
         {IDC_STATUS, L"Static", L"", kText, 15, 99, 218, 8},
         {IDC_RATE, L"Static", L"", kText, 15, 120, 232, 8},
         {-1, L"Static", L"升級進度:", kText, 15, 51, 37, 8},
     }},
    {IDD_FINISH_PAGE, false, kPage, kPageEx, L"", 300, 174,
     {
         {-1, L"Static", L"#134", kChild | SS_BITMAP, 0, 0, 79, 173},
         {IDC_LAUNCH_PRODUCT, L"Button", L"", kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 108, 64, 16, 8},
         {IDC_LAUNCH_LABEL, L"Static", L"啟動軟體", kText, 131, 64, 57, 8},
         {IDC_TITLE, L"Static", L"謝謝您選擇本產品", kText, 90, 6, 122, 20},
     }},
    {IDD_UPGRADE_WIZARD, true,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, WS_EX_APPWINDOW,
     L"升級精靈", 300, 199,
     {
         {IDOK, L"Button", L"確定", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 161, 179, 57, 14},
         {IDCANCEL, L"Button", L"取消", kChild | WS_TABSTOP | BS_PUSHBUTTON, 228, 179, 57, 14},
         {IDC_PAGE_AREA, L"Static", L"", WS_CHILD | SS_ETCHEDFRAME, 0, 0, 300, 172},
         {IDC_BACK, L"Button", L"Button1", kChild | WS_TABSTOP | BS_PUSHBUTTON, 103, 179, 57, 14},
     }},
};

// Lets gtest name a failing parameter by its template id instead of dumping its bytes.
void PrintTo(const Dialog& d, std::ostream* os) { *os << "template " << d.id; }

class DialogTemplate : public testing::TestWithParam<Dialog> {};

TEST_P(DialogTemplate, MatchesItsLayout)
{
    const Dialog& want = GetParam();
    ParsedDialog got = ParseTemplate(want.id);
    EXPECT_EQ(got.extended, want.extended);
    // The XOR printed in hex shows only the differing bits: got 0x50000000 and want 0x50010000
    // prints 10000, the WS_TABSTOP bit.
    EXPECT_EQ(got.style, want.style) << std::hex << (got.style ^ want.style);
    EXPECT_EQ(got.exStyle, want.exStyle);
    EXPECT_EQ(got.caption, want.caption);
    EXPECT_EQ(got.cx, want.cx);
    EXPECT_EQ(got.cy, want.cy);
    EXPECT_EQ(got.pointSize, 9);
    EXPECT_EQ(got.face, L"細明體");
    ASSERT_EQ(got.controls.size(), want.controls.size());
    for (size_t i = 0; i < want.controls.size(); ++i) {
        const Control& g = got.controls[i];
        const Control& w = want.controls[i];
        SCOPED_TRACE("control " + std::to_string(i) + " id " + std::to_string(w.id));
        EXPECT_EQ(g.id, w.id);
        // Class names are compared without regard to case.
        EXPECT_EQ(CompareStringOrdinal(g.cls.c_str(), -1, w.cls.c_str(), -1, TRUE), CSTR_EQUAL);
        EXPECT_EQ(g.text, w.text);
        EXPECT_EQ(g.style, w.style) << std::hex << (g.style ^ w.style);
        EXPECT_EQ(g.x, w.x);
        EXPECT_EQ(g.y, w.y);
        EXPECT_EQ(g.cx, w.cx);
        EXPECT_EQ(g.cy, w.cy);
    }
}

INSTANTIATE_TEST_SUITE_P(Resources, DialogTemplate, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<Dialog>& info) { return std::to_string(info.param.id); });

// The program reads its texts as Big5 bytes through the ANSI calls.
TEST(StringTable, AboutItemReadsAsBig5)
{
    char text[64] = {};
    // LoadStringA converts the stored UTF-16 text into the process's ANSI code page, so this match
    // holds only when the literal is written in that code page.
    ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), IDS_ABOUTBOX, text, sizeof text), 0);
    EXPECT_STREQ(text, "關於 Kelvarin(&A)...");
}

TEST(Pictures, BitmapsHaveTheirSizeIn256Colours)
{
    struct { int id; LONG width, height; } cases[] = {{IDB_WIZARD_PICTURE, 119, 260}, {IDB_HEADER_EMBLEM, 42, 40}};
    for (const auto& c : cases) {
        HRSRC res = FindResourceA(nullptr, MAKEINTRESOURCEA(c.id), MAKEINTRESOURCEA(2));  // RT_BITMAP
        ASSERT_NE(res, nullptr) << c.id;
        BITMAPINFOHEADER header;
        // An RT_BITMAP resource begins directly with its BITMAPINFOHEADER, without the file header
        // of a .bmp file; 8 bits per pixel is the 256-colour form.
        memcpy(&header, LockResource(LoadResource(nullptr, res)), sizeof header);
        EXPECT_EQ(header.biWidth, c.width) << c.id;
        EXPECT_EQ(header.biHeight, c.height) << c.id;
        EXPECT_EQ(header.biBitCount, 8) << c.id;
        // LoadBitmapA checks that the system itself accepts the resource.
        EXPECT_NE(LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(c.id)), nullptr) << c.id;
    }
}

TEST(Pictures, IconHasBothSizes)
{
    HRSRC res = FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_MAINFRAME), MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
    ASSERT_NE(res, nullptr);
    const BYTE* dir = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, res)));
    WORD count;
    // A group icon directory has a 6-byte header with the image count at offset 4, then 14-byte
    // entries whose first byte is the width.
    memcpy(&count, dir + 4, 2);
    std::vector<int> sizes;
    for (WORD i = 0; i < count; ++i)
        sizes.push_back(dir[6 + 14 * i]);  // width; height is the next byte
    // The order in the directory matters: 32 before 16.
    EXPECT_EQ(sizes, (std::vector<int>{32, 16}));
    for (int size : {32, 16})
        EXPECT_NE(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, size, size, 0),
                  nullptr);
}

TEST(VersionInfo, NamesTheProductAndVersion)
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::vector<BYTE> info(GetFileVersionInfoSizeA(path, nullptr));
    ASSERT_FALSE(info.empty());
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, info.size(), info.data()));
    VS_FIXEDFILEINFO* fixed;
    UINT size;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &size));
    // MAKELONG(0, 2) puts 2 in the high word; with a zero low part, the file version is 2.0.0.0.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 2));
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    char* company;
    // The translation key is language 0x0404 and code page 0x03B6, which is 950 in decimal (3*256
    // + 11*16 + 6).
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\StringFileInfo\\040403b6\\CompanyName",
                               reinterpret_cast<void**>(&company), &size));
    EXPECT_STREQ(company, "Quenzel R&D");
    char* description;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\StringFileInfo\\040403b6\\FileDescription",
                               reinterpret_cast<void**>(&description), &size));
    EXPECT_STREQ(description, "升級精靈");
}

}  // namespace

/*
 * Implements the CListCtrl calls by sending list-view messages to the control's window, each with
 * the LVCOLUMNA or LVITEMA structure it expects. Selected rows are walked with LVM_GETNEXTITEM and
 * handed out as a POSITION holding row plus one, so row 0 is not null.
 */
#include "controls.h"

namespace {

// A list position is the row index plus one, so that null means none.
POSITION ToPosition(int row)
{
    return reinterpret_cast<POSITION>(static_cast<INT_PTR>(row) + 1);
}

int ToRow(POSITION position)
{
    return static_cast<int>(reinterpret_cast<INT_PTR>(position) - 1);
}

int NextSelectedRow(HWND list, int after)
{
    // after = -1 searches from the first row. The result is -1 when no selected row follows.
    return static_cast<int>(::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(after), LVNI_SELECTED));
}

}  // namespace

UINT CListCtrl::GetSelectedCount() const
{
    return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT));
}

DWORD CListCtrl::SetExtendedStyle(DWORD style)
{
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style));
}

int CListCtrl::InsertColumn(int column, const char* heading, int format, int width, int subItem)
{
    LVCOLUMNA description = {};
    description.mask = LVCF_FMT | LVCF_TEXT;
    description.fmt = format;
    description.pszText = const_cast<char*>(heading);
    // -1 leaves width or subItem out of the mask, so the control keeps its own default.
    if (width != -1) {
        description.mask |= LVCF_WIDTH;
        description.cx = width;
    }
    if (subItem != -1) {
        description.mask |= LVCF_SUBITEM;
        description.iSubItem = subItem;
    }
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(column),
                                        reinterpret_cast<LPARAM>(&description)));
}

int CListCtrl::InsertItem(UINT mask, int item, const char* text, UINT state, UINT stateMask, int image,
                          LPARAM data)
{
    LVITEMA row = {};
    row.mask = mask;
    row.iItem = item;
    row.pszText = const_cast<char*>(text);
    row.state = state;
    row.stateMask = stateMask;
    row.iImage = image;
    row.lParam = data;
    // The result is the new row's index, or -1 on failure.
    return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&row)));
}

BOOL CListCtrl::SetItemText(int item, int subItem, const char* text)
{
    LVITEMA cell = {};
    cell.iSubItem = subItem;
    cell.pszText = const_cast<char*>(text);
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell)));
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    int row = NextSelectedRow(m_hWnd, -1);
    return row < 0 ? nullptr : ToPosition(row);
}

int CListCtrl::GetNextSelectedItem(POSITION& position) const
{
    // Returns the row the position names and moves to the next selected one. With rows 2 and 5
    // selected, the first position holds 3. The first call returns 2 and sets 6, and the second
    // returns 5 and sets null.
    int row = ToRow(position);
    int next = NextSelectedRow(m_hWnd, row);
    position = next < 0 ? nullptr : ToPosition(next);
    return row;
}

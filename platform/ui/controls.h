// The common controls that the pages bind to members.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "collections.h"
#include "wnd.h"

class CStatic : public CWnd {};

class CListCtrl : public CWnd {
public:
    int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    int InsertItem(UINT mask, int item, const char* text, UINT state, UINT stateMask, int image, LPARAM data);
    BOOL SetItemText(int item, int subItem, const char* text);
    UINT GetSelectedCount() const;
    DWORD SetExtendedStyle(DWORD style);
    // The selected rows in index order: a position before the first, null
    // when none is selected; GetNextSelectedItem returns a row and moves on.
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& position) const;
};

class CProgressCtrl : public CWnd {};

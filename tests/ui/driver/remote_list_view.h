// A list-view control of another process. List-view messages carry pointers,
// so their structures and texts live in memory borrowed from that process.
#pragma once

#include <string>
#include <vector>
#include <windows.h>

namespace uidriver {

class RemoteListView {
public:
    explicit RemoteListView(HWND list);
    RemoteListView(const RemoteListView&) = delete;
    RemoteListView& operator=(const RemoteListView&) = delete;
    ~RemoteListView();

    bool IsValid() const { return m_remote != nullptr; }

    int ColumnCount() const;
    std::string ColumnTitle(int column) const;
    int ColumnWidth(int column) const;

    int RowCount() const;
    std::string CellText(int row, int column) const;
    std::vector<std::vector<std::string>> Rows() const;  // every row, every column

    int SelectedCount() const;
    int SelectedRow() const;  // -1 when none

    // Selection changes as the user's click makes them: the control sends
    // its LVN_ITEMCHANGED notifications to its parent.
    bool Select(int row) const;
    bool Deselect(int row) const;

    // Real mouse clicks: in the middle of the row's label, and on the empty
    // space at the bottom of the list (below the rows when they do not fill it).
    bool ClickRow(int row) const;
    void ClickBelowRows() const;

private:
    LRESULT Send(UINT message, WPARAM wParam, void* local, size_t size) const;
    bool SetState(int row, UINT state) const;

    HWND m_list;
    HANDLE m_process = nullptr;
    char* m_remote = nullptr;  // address in the list's process
};

}  // namespace uidriver

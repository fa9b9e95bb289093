/*
 * Reads and drives a list-view control owned by another process. The constructor opens that
 * process and borrows one 4096-byte block of its memory. Every message that needs a pointer goes
 * through Send, which copies the local structure into the block, sends the message with the
 * block's address and copies the structure back. Texts are written by the control into the part of
 * the block after kStructSpace and read out with ReadProcessMemory. Messages without pointers get
 * lParam 0, and every send gives up on a hung window.
 */
#include "remote_list_view.h"

#include "window_query.h"

#include <commctrl.h>
#include <cstring>

namespace uidriver {

namespace {

constexpr size_t kRemoteSize = 4096;
constexpr size_t kStructSpace = 512;  // the structure first, its text after it
// The text buffer is what remains after the structure: 4096 - 512 = 3584 characters.
constexpr int kTextSpace = static_cast<int>(kRemoteSize - kStructSpace);
constexpr UINT kSendTimeoutMs = 10000;

}  // namespace

RemoteListView::RemoteListView(HWND list) : m_list(list)
{
    DWORD processId = 0;
    // Any failure here leaves m_remote null, which IsValid reports and which makes every Send
    // return 0.
    if (!list || !GetWindowThreadProcessId(list, &processId))
        return;
    m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                            processId);
    if (!m_process)
        return;
    m_remote = static_cast<char*>(
        VirtualAllocEx(m_process, nullptr, kRemoteSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}

RemoteListView::~RemoteListView()
{
    if (m_remote)
        VirtualFreeEx(m_process, m_remote, 0, MEM_RELEASE);
    if (m_process)
        CloseHandle(m_process);
}

// Copies the structure over, sends the message with its remote address, and
// copies it (and whatever the control wrote) back.
LRESULT RemoteListView::Send(UINT message, WPARAM wParam, void* local, size_t size) const
{
    if (!m_remote)
        return 0;
    if (local && !WriteProcessMemory(m_process, m_remote, local, size, nullptr))
        return 0;
    DWORD_PTR result = 0;
    // A failed or timed-out send returns 0, the same as a real answer of 0.
    if (!SendMessageTimeoutA(m_list, message, wParam, local ? reinterpret_cast<LPARAM>(m_remote) : 0,
                             SMTO_ABORTIFHUNG, kSendTimeoutMs, &result))
        return 0;
    if (local)
        ReadProcessMemory(m_process, m_remote, local, size, nullptr);
    return static_cast<LRESULT>(result);
}

int RemoteListView::ColumnCount() const
{
    // The header control's handle needs no borrowed memory, so its item count is asked of it
    // directly.
    HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER, 0, nullptr, 0));
    DWORD_PTR count = 0;
    if (!header || !SendMessageTimeoutA(header, HDM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG,
                                        kSendTimeoutMs, &count))
        return 0;
    return static_cast<int>(count);
}

std::string RemoteListView::ColumnTitle(int column) const
{
    LVCOLUMNA info = {};
    info.mask = LVCF_TEXT;
    // pszText must be an address in the control's process, so it points past the structure into
    // the borrowed block rather than at a local buffer.
    info.pszText = m_remote + kStructSpace;
    info.cchTextMax = kTextSpace;
    if (!Send(LVM_GETCOLUMNA, column, &info, sizeof info))
        return "";
    std::string text(kTextSpace, '\0');
    ReadProcessMemory(m_process, m_remote + kStructSpace, text.data(), text.size(), nullptr);
    // The copy takes the whole buffer and is then cut at its first NUL.
    text.resize(std::strlen(text.c_str()));
    return text;
}

int RemoteListView::ColumnWidth(int column) const
{
    return static_cast<int>(Send(LVM_GETCOLUMNWIDTH, column, nullptr, 0));
}

int RemoteListView::RowCount() const
{
    return static_cast<int>(Send(LVM_GETITEMCOUNT, 0, nullptr, 0));
}

std::string RemoteListView::CellText(int row, int column) const
{
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = m_remote + kStructSpace;
    item.cchTextMax = kTextSpace;
    // The answer is the number of characters copied, so an empty or failed cell gives an empty
    // string without reading memory.
    const LRESULT length = Send(LVM_GETITEMTEXTA, row, &item, sizeof item);
    std::string text(static_cast<size_t>(length), '\0');
    if (length > 0)
        ReadProcessMemory(m_process, m_remote + kStructSpace, text.data(), text.size(), nullptr);
    return text;
}

std::vector<std::vector<std::string>> RemoteListView::Rows() const
{
    std::vector<std::vector<std::string>> rows;
    const int columns = ColumnCount();
    // RowCount is asked again on every pass of the loop.
    for (int row = 0; row < RowCount(); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < columns; ++column)
            cells.push_back(CellText(row, column));
        rows.push_back(cells);
    }
    return rows;
}

int RemoteListView::SelectedCount() const
{
    return static_cast<int>(Send(LVM_GETSELECTEDCOUNT, 0, nullptr, 0));
}

int RemoteListView::SelectedRow() const
{
    DWORD_PTR result = 0;
    // Starting from -1 searches from the first item; the control answers -1 when no row is
    // selected.
    if (!SendMessageTimeoutA(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED,
                             SMTO_ABORTIFHUNG, kSendTimeoutMs, &result))
        return -1;
    return static_cast<int>(static_cast<LRESULT>(result));
}

bool RemoteListView::SetState(int row, UINT state) const
{
    LVITEMA item = {};
    // The mask limits the change to selection and focus, so state 0 clears both and leaves the
    // other state bits alone.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = state;
    return Send(LVM_SETITEMSTATE, row, &item, sizeof item) != 0;
}

bool RemoteListView::Select(int row) const
{
    return SetState(row, LVIS_SELECTED | LVIS_FOCUSED);
}

bool RemoteListView::Deselect(int row) const
{
    return SetState(row, 0);
}

bool RemoteListView::ClickRow(int row) const
{
    RECT rect = {};
    // LVM_GETITEMRECT reads left as the input saying which part of the item to measure, and
    // returns the rectangle in the list's client coordinates.
    rect.left = LVIR_LABEL;
    if (!Send(LVM_GETITEMRECT, row, &rect, sizeof rect))
        return false;
    ClickAt(m_list, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    return true;
}

void RemoteListView::ClickBelowRows() const
{
    RECT client = {};
    GetClientRect(m_list, &client);
    // The point lies 10 pixels in from the left and 5 above the bottom of the client area.
    ClickAt(m_list, POINT{client.left + 10, client.bottom - 5});
}

}  // namespace uidriver

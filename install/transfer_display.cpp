/*
 * Throttles repaints of the transfer figures. Update stores the latest figures and marks them
 * pending. Show writes them to the controls and records when it did so. Finish flushes whatever
 * figures are still pending.
 */
#include "install/transfer_display.h"

#include "install/rate_line.h"

#include <commctrl.h>
#include <mmsystem.h>

TransferDisplay::TransferDisplay(HWND window, int rateControlId, int progressControlId)
    : m_window(window), m_rateControlId(rateControlId), m_progressControlId(progressControlId)
{
}

void TransferDisplay::Update(DWORD received, DWORD total, DWORD rateBytes, DWORD elapsedMs)
{
    if (!m_window)
        return;
    m_received = received;
    m_total = total;
    m_rateBytes = rateBytes;
    m_elapsedMs = elapsedMs;
    m_pending = true;
    // The unsigned subtraction still gives the elapsed time after timeGetTime wraps around.
    if (!m_shown || timeGetTime() - m_lastShown >= kRepaintIntervalMs)
        Show();
}

void TransferDisplay::Clear()
{
    if (!m_window)
        return;
    SendDlgItemMessageA(m_window, m_progressControlId, PBM_SETPOS, 0, 0);
    SetDlgItemTextA(m_window, m_rateControlId, "");
    UpdateWindow(m_window);
}

void TransferDisplay::Finish()
{
    if (m_pending)
        Show();
}

void TransferDisplay::Show()
{
    // The bar moves only when a total is known, since ProgressPercent needs a nonzero total; the
    // rate line is written regardless.
    if (m_total != 0) {
        SendDlgItemMessageA(m_window, m_progressControlId, PBM_SETPOS, ProgressPercent(m_received, m_total), 0);
        UpdateWindow(m_window);
    }
    char line[kRateLineSize];
    FormatRateLine(line, m_received, m_total, m_rateBytes, m_elapsedMs);
    SetDlgItemTextA(m_window, m_rateControlId, line);
    UpdateWindow(m_window);
    m_pending = false;
    m_shown = true;
    m_lastShown = timeGetTime();
}

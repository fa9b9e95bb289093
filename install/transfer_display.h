// The progress page's view of a running transfer: its bar (percentage of the
// announced total) and its rate line, changed by the worker thread through
// messages to the page's controls.
#pragma once

#include <windows.h>

class TransferDisplay {
public:
    // A null window shows nothing.
    TransferDisplay(HWND window, int rateControlId, int progressControlId);

    // The figures after a chunk. The page is updated and repainted at once
    // for the first chunk and then at most every kRepaintIntervalMs: a fast
    // transfer would otherwise spend most of its time repainting.
    // received and total count the whole package, rateBytes this run only.
    void Update(DWORD received, DWORD total, DWORD rateBytes, DWORD elapsedMs);

    // The bar at 0 and an empty rate line, for a transfer that starts again.
    void Clear();

    // Shows figures that Update held back, so the page ends on the last chunk.
    void Finish();

    static const DWORD kRepaintIntervalMs = 100;

private:
    void Show();

    HWND m_window;
    int m_rateControlId;
    int m_progressControlId;
    DWORD m_received = 0;
    DWORD m_total = 0;
    DWORD m_rateBytes = 0;
    DWORD m_elapsedMs = 0;
    bool m_pending = false;
    bool m_shown = false;
    DWORD m_lastShown = 0;
};

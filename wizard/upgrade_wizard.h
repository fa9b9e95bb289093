// The wizard frame: hosts the four pages in one page area, shows one at a
// time, and decides every step with its Back, Next/Finish and Cancel buttons.
#pragma once

#include <windows.h>

#include "catalogue/version_info.h"
#include "collections.h"
#include "controls.h"
#include "cstring.h"
#include "dialog.h"
#include "install/process_guard.h"

class CUpgradeWizard : public CDialog {
public:
    explicit CUpgradeWizard(CWnd* parent = nullptr);

    // Pages are registered before DoModal, in wizard order; the frame does
    // not own them.
    void AddPage(CDialog* page, UINT templateId);
    // No bounds check: callers use the registered indices only.
    CDialog* GetPage(int index) const;
    // Hides the shown page once it has given its data, then shows the page
    // at index.
    virtual void SetActivePage(int index);
    // Destroys the pages' windows; the page objects stay.
    void DestroyPages();

    BOOL OnInitDialog() override;

    CString m_strTitle;
    // The offer chosen on the version selection page, for the download.
    CVersionInfo m_selectedOffer;

protected:
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    // Next, or Finish on the last page.
    void OnOK() override;
    // Cancel, Escape and the close box: asks first.
    void OnCancel() override;

private:
    // Index of the pages the frame treats specially.
    static constexpr int kSelectVersionPage = 1;
    static constexpr int kProgressPage = 2;
    static constexpr int kFinishPage = 3;

    void OnBack();
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HICON OnQueryDragIcon();

    // Finds running programs of the product, asks, and terminates them.
    // FALSE when the user declined.
    BOOL CloseRunningProductPrograms();
    void Finish();
    int LastPageIndex() const { return m_pages.GetSize() - 1; }
    BOOL OfferSelected();
    CWnd* Button(int id) const { return GetDlgItem(id); }

    CPtrArray m_pages;
    CUIntArray m_templateIds;
    int m_nCurrentPage;
    CStringArray m_exeNames;
    DWORD m_processIds[kMaxProcessIds];
    CStatic m_placeholder;
    HICON m_hIcon;
};

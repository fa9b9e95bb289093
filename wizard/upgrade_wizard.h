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

    // Closes the wizard once an elevated copy of it has done the upgrade;
    // with startProduct, this copy starts the product, with the user's own
    // rights.
    void CloseAfterElevatedCopy(BOOL startProduct);

    CString m_strTitle;
    // The offer chosen on the version selection page, for the download.
    CVersionInfo m_selectedOffer;
    // Set before DoModal in the elevated copy started by another copy: the
    // wizard opens on the progress page with m_selectedOffer, has no welcome
    // and version pages, and at Finish only records whether the product is
    // wanted, in m_bProductWanted, for the first copy to start it.
    BOOL m_bElevatedCopy = FALSE;
    BOOL m_bProductWanted = FALSE;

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
    // Posted by OnInitDialog in the elevated copy: enters the progress page
    // once the wizard shows.
    LRESULT OnEnterProgressPage(WPARAM, LPARAM);
    void EnterProgressPage();
    void StartProduct();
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

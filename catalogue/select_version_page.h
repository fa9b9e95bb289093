// Wizard page 1: shows the installed product and lists the catalogue's newer
// offers, newest first. The pick enables the wizard's Next button and is
// handed to the frame for the download.
#pragma once

#include "catalogue/version_catalog.h"
#include "controls.h"
#include "cstring.h"
#include "dialog.h"
#include "wizard/label_ctrl.h"

class CSelectVersionPage : public CDialog {
public:
    explicit CSelectVersionPage(CWnd* parent = nullptr);

    // Reads the installed product, queries the catalogue and fills the list;
    // runs once, when the wizard creates the page.
    BOOL OnInitDialog() override;

    CVersionCatalog m_catalog;
    // The frame asks it for its number of selected rows.
    CListCtrl m_listOffers;
    CLabelCtrl m_title;
    CLabelCtrl m_header;
    CString m_strCurrentVersion;

protected:
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnItemchangedOfferList(NMHDR* header, LRESULT* result);
    void FillOfferList(const CVersionInfo& installed);
};

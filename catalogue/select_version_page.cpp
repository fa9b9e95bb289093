/*
 * Builds the version page. On creation it shows the installed product, fetches and sorts the
 * catalogue, passes the offers through KeepTrustedOffers when a key is built in, and lists the
 * newer ones. List rows share indices with m_catalog.m_offers, which the selection handler uses to
 * copy the chosen offer into the wizard's m_selectedOffer.
 */
#include "select_version_page.h"

#include "built_in_package_trust.h"
#include "newer_offer.h"
#include "resource.h"
#include "trusted_offers.h"
#include "settings/upgrade_settings.h"
#include "wizard/upgrade_wizard.h"

namespace {

const COLORREF kWhite = 0xFFFFFF;

}  // namespace

CSelectVersionPage::CSelectVersionPage(CWnd* parent) : CDialog(IDD_SELECT_VERSION_PAGE, parent)
{
}

const MessageMap* CSelectVersionPage::GetThisMessageMap()
{
    static const MessageMap map{
        CDialog::GetThisMessageMap(),
        {MapNotify<&CSelectVersionPage::OnItemchangedOfferList>(LVN_ITEMCHANGED, IDC_OFFER_LIST)}};
    return &map;
}

void CSelectVersionPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OFFER_LIST, m_listOffers);
    DDX_Control(pDX, IDC_TITLE, m_title);
    DDX_Control(pDX, IDC_HEADER, m_header);
    DDX_Text(pDX, IDC_CURRENT_VERSION, m_strCurrentVersion);
}

BOOL CSelectVersionPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_header.SetBackgroundColor(kWhite);
    m_title.SetBackgroundColor(kWhite);
    m_title.SetFontSize(12);
    m_title.SetFontBold(TRUE);

    CVersionInfo installed;
    ReadProductInfo(installed);
    m_strCurrentVersion = installed.m_strProduct + " 版本" + installed.m_strVersion + " Build" + installed.m_strBuild;
    UpdateData(FALSE);

    m_listOffers.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    RECT client;
    m_listOffers.GetClientRect(&client);
    // The list's width minus 20 pixels is shared out in tenths: 6 for the product and 2 each for
    // the version and the build. A 420-pixel list gives a unit of 40 and columns of 240, 80 and
    // 80.
    int unit = (client.right - client.left - 20) / 10;
    m_listOffers.InsertColumn(0, "產 品", LVCFMT_LEFT, 6 * unit, 0);
    m_listOffers.InsertColumn(1, "版 本", LVCFMT_LEFT, 2 * unit, 1);
    m_listOffers.InsertColumn(2, "編譯號", LVCFMT_LEFT, 2 * unit, 2);

    // The product name is set before the query, and the sort comes before the trust filter and the
    // fill, because the fill stops at the first offer that is not newer.
    m_catalog.SetProductName(installed.m_strProduct);
    m_catalog.QueryCatalog(AppSettings().m_strVersionURL);
    m_catalog.SortOffers(TRUE);
    const PackageTrust& trust = BuiltInPackageTrust();
    if (trust.HasKey())
        KeepTrustedOffers(m_catalog.m_offers, installed, [&](const CVersionInfo& offer) { return trust.IsSigned(offer); });
    FillOfferList(installed);
    return TRUE;
}

// Row i shows catalogue record i; the selection handler relies on it. The
// list is sorted newest first, so the first offer that is not newer ends it.
void CSelectVersionPage::FillOfferList(const CVersionInfo& installed)
{
    for (int i = 0; i < m_catalog.m_offers.GetCount(); ++i) {
        const CVersionInfo& offer = *m_catalog.m_offers.GetAt(m_catalog.m_offers.FindIndex(i));
        // Rows past the first offer that is not newer are never added, so the rows stay 0..n-1 in
        // catalogue order.
        if (!IsNewerOffer(offer, installed))
            break;
        m_listOffers.InsertItem(LVIF_TEXT, i, offer.m_strProduct, 0, 0, 0, 0);
        m_listOffers.SetItemText(i, 1, offer.m_strVersion);
        m_listOffers.SetItemText(i, 2, offer.m_strBuild);
    }
}

// Every selection and focus change: Next follows the selection, and a
// selected offer is handed to the frame.
void CSelectVersionPage::OnItemchangedOfferList(NMHDR*, LRESULT* result)
{
    auto* wizard = static_cast<CUpgradeWizard*>(GetParent());
    CWnd* next = wizard->GetDlgItem(IDOK);
    // With no row selected, Next is disabled. A focus change that leaves a row selected copies
    // that row's offer again.
    if (m_listOffers.SendMessage(LVM_GETSELECTEDCOUNT) == 0) {
        next->EnableWindow(FALSE);
    } else {
        next->EnableWindow(TRUE);
        POSITION position = m_listOffers.GetFirstSelectedItemPosition();
        int row = m_listOffers.GetNextSelectedItem(position);
        // row indexes the catalogue directly, since FillOfferList put record i in row i.
        const CVersionInfo* offer = m_catalog.m_offers.GetAt(m_catalog.m_offers.FindIndex(row));
        CVersionCatalog::CopyOffer(&wizard->m_selectedOffer, offer);
        // The download checks the offer's signature again, which covers the id.
        wizard->m_selectedOffer.m_nProductID = offer->m_nProductID;
    }
    *result = 0;
}

/*
 * Filters the offer list in place: newer offers that pass isSigned move into a new vector, and
 * every record not kept is deleted before the list takes that vector.
 */
#include "trusted_offers.h"

#include "newer_offer.h"

#include <vector>

void KeepTrustedOffers(CList<CVersionInfo*>& offers, const CVersionInfo& installed,
                       const std::function<bool(const CVersionInfo&)>& isSigned)
{
    std::vector<CVersionInfo*> kept;
    int checked = 0;
    bool checking = true;
    for (CVersionInfo* offer : offers.Items()) {
        // Once this turns false it stays false, so every later offer is deleted without being
        // checked.
        checking = checking && checked < kMaxCheckedOffers && IsNewerOffer(*offer, installed);
        if (checking) {
            ++checked;
            if (isSigned(*offer)) {
                kept.push_back(offer);
                continue;
            }
        }
        delete offer;
    }
    offers.Items() = kept;
}

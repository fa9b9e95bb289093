/*
 * Compares an offer with the installed product: the product name first, then the version, then the
 * build, all as texts.
 */
#include "newer_offer.h"

bool IsNewerOffer(const CVersionInfo& offer, const CVersionInfo& installed)
{
    if (offer.m_strProduct != installed.m_strProduct)
        return false;
    if (installed.m_strVersion < offer.m_strVersion)
        return true;
    if (installed.m_strVersion != offer.m_strVersion)
        return false;
    return installed.m_strBuild < offer.m_strBuild;
}

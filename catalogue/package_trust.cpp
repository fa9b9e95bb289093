/*
 * Decides, from the built-in key, whether an offer's package is accepted and what hash it must
 * have. The constructor turns the PEM text into a verifier. IsSigned and ExpectedPackageHash each
 * parse the offer's extra field every time they are called.
 */
#include "package_trust.h"

#include "offer_extra.h"
#include "signed_offer.h"

#include "platform/crypto/p256_public_key.h"
#include "platform/crypto/p256_verifier.h"

#include <cstring>

PackageTrust::PackageTrust(const std::string& keyPem) : m_hasKey(!keyPem.empty())
{
    unsigned char point[64];
    // A key text that ReadP256PublicKeyPem refuses still sets m_hasKey. m_verifier then stays
    // null, so IsSigned refuses every offer.
    if (m_hasKey && ReadP256PublicKeyPem(keyPem, point))
        m_verifier = std::make_unique<P256Verifier>(point);
}

PackageTrust::~PackageTrust() = default;

bool PackageTrust::IsSigned(const CVersionInfo& offer) const
{
    if (!m_verifier)
        return false;
    const OfferExtra extra = ParseOfferExtra(offer.m_strExtra, offer.m_strExtra.GetLength());
    if (!extra.hasSha256 || !extra.hasSignature)
        return false;
    const std::string message = SignedOfferMessage(offer, extra.sha256);
    return m_verifier->Verify(message.data(), message.size(), extra.signature);
}

PackageCheck PackageTrust::ExpectedPackageHash(const CVersionInfo& offer, unsigned char sha256[32]) const
{
    if (m_hasKey && !IsSigned(offer))
        return PackageCheck::kRefused;
    const OfferExtra extra = ParseOfferExtra(offer.m_strExtra, offer.m_strExtra.GetLength());
    if (!extra.hasSha256)
        return PackageCheck::kNone;
    std::memcpy(sha256, extra.sha256, sizeof extra.sha256);
    return PackageCheck::kHash;
}

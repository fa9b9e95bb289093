#include "signed_offer.h"

std::string LowerHex(const unsigned char* bytes, std::size_t size)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < size; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0x0F];
    }
    return hex;
}

std::string SignedOfferMessage(const CVersionInfo& offer, const unsigned char sha256[32])
{
    return std::to_string(offer.m_nProductID) + "," + offer.m_strProduct.str() + "," + offer.m_strVersion.str() +
           "," + offer.m_strBuild.str() + "," + LowerHex(sha256, 32);
}

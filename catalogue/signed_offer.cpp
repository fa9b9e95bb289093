/*
 * Builds the text a package signature is checked over; id 12 gives
 * "12,<product>,<version>,<build>," followed by 64 hex digits.
 */
#include "signed_offer.h"

std::string SignedOfferMessage(const CVersionInfo& offer, const unsigned char sha256[32])
{
    static const char kDigits[] = "0123456789abcdef";
    std::string message = std::to_string(offer.m_nProductID) + "," + offer.m_strProduct.str() + "," +
                          offer.m_strVersion.str() + "," + offer.m_strBuild.str() + ",";
    for (int i = 0; i < 32; ++i) {
        message += kDigits[sha256[i] >> 4];
        message += kDigits[sha256[i] & 0x0F];
    }
    return message;
}

// Any bytes as an offer's extra sub-field: the checks read from it are
// those that the plain form of the same checks gives back.
#include "fuzz_check.h"
#include "offer_extra.h"
#include "signed_offer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Standard base64 with "=" padding.
std::string Base64(const unsigned char* bytes, std::size_t size)
{
    // Each 6-bit value from 0 to 63 indexes one character of this 64-character table.
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Each pass turns up to three bytes into four characters. A short last group of one or two
    // bytes is zero-filled, and the digits it lacks become "=". For example, the single byte 0x66
    // gives group 0x660000, that is digits 25 and 32, so "Zg==".
    for (std::size_t i = 0; i < size; i += 3) {
        const std::size_t left = size - i;
        std::uint32_t group = bytes[i] << 16 | (left > 1 ? bytes[i + 1] << 8 : 0) | (left > 2 ? bytes[i + 2] : 0);
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += left > 1 ? kAlphabet[group >> 6 & 63] : '=';
        text += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}

// The flags must match, but the digest and signature bytes are compared only where the flag says
// they were read, so whatever an unread array holds never counts.
bool Same(const OfferExtra& a, const OfferExtra& b)
{
    return a.hasSha256 == b.hasSha256 && a.hasSignature == b.hasSignature &&
           (!a.hasSha256 || std::memcmp(a.sha256, b.sha256, sizeof a.sha256) == 0) &&
           (!a.hasSignature || std::memcmp(a.signature, b.signature, sizeof a.signature) == 0);
}

}  // namespace

// Parses any bytes, writes what was read back in one fixed form, parses that again, and requires
// the same result. The fixed form puts the lower-case hex digest first and then ";sig=" with
// base64, and uses the ";" only when a digest came before it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const OfferExtra extra = ParseOfferExtra(reinterpret_cast<const char*>(data), size);
    std::string plain;
    if (extra.hasSha256)
        plain += "sha256=" + LowerHex(extra.sha256, sizeof extra.sha256);
    if (extra.hasSignature)
        plain += (plain.empty() ? "sig=" : ";sig=") + Base64(extra.signature, sizeof extra.signature);
    Require(Same(ParseOfferExtra(plain.data(), plain.size()), extra),
            "the checks read are those their plain form gives");
    return 0;
}

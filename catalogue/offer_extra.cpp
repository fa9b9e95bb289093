/*
 * Reads an offer's extra field into the package hash and signature it carries. The field is split
 * at ";" into tokens, and each token at its first "=" into a name and a value. The sha256 value
 * goes through ReadSha256 and the sig value through DecodeBase64. ParseOfferExtra counts each
 * name, so a repeated name cancels that check.
 */
#include "offer_extra.h"

#include "platform/crypto/base64.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Returns -1 for any character that is not a hex digit.
int HexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

bool ReadSha256(std::string_view value, unsigned char sha256[32])
{
    if (value.size() != 64)
        return false;
    for (std::size_t i = 0; i < 32; ++i) {
        int high = HexValue(value[2 * i]);
        int low = HexValue(value[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        // The first digit of each pair is the high half: "3f" gives 0x3F = 63.
        sha256[i] = static_cast<unsigned char>(high << 4 | low);
    }
    return true;
}

bool ReadSignature(std::string_view value, unsigned char signature[64])
{
    std::vector<unsigned char> bytes;
    if (!DecodeBase64(value.data(), value.size(), bytes) || bytes.size() != 64)
        return false;
    std::memcpy(signature, bytes.data(), 64);
    return true;
}

}  // namespace

OfferExtra ParseOfferExtra(const char* data, std::size_t size)
{
    OfferExtra extra;
    int sha256Count = 0, signatureCount = 0;
    std::string_view rest = Trimmed(std::string_view(data, size));
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view token = Trimmed(rest.substr(0, end));
        // A token with no ";" after it is the last one; rest becomes empty, which ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);

        const std::size_t equals = token.find('=');
        const std::string_view name = token.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : token.substr(equals + 1);
        // Only the first token of each name is parsed. The counter still rises for later ones, so
        // the checks after the loop can drop a name that is given twice. A name with no "=" counts
        // but yields no check.
        if (name == "sha256" && ++sha256Count == 1)
            extra.hasSha256 = equals != std::string_view::npos && ReadSha256(value, extra.sha256);
        else if (name == "sig" && ++signatureCount == 1)
            extra.hasSignature = equals != std::string_view::npos && ReadSignature(value, extra.signature);
    }
    if (sha256Count != 1)
        extra.hasSha256 = false;
    if (signatureCount != 1)
        extra.hasSignature = false;
    return extra;
}

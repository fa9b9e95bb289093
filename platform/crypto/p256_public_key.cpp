/*
 * Pulls the key point out of a PEM public key: it finds the begin and end markers, allows only
 * white space outside them, drops white space inside, decodes the base64 body and accepts it only
 * when it is the fixed prefix followed by exactly 64 bytes.
 */
#include "p256_public_key.h"

#include "base64.h"

#include <cstring>
#include <vector>

namespace {

const char kBegin[] = "-----BEGIN PUBLIC KEY-----";
const char kEnd[] = "-----END PUBLIC KEY-----";

// Every P-256 SubjectPublicKeyInfo is these 27 bytes followed by X and Y:
// SEQUENCE { SEQUENCE { OID ecPublicKey, OID prime256v1 },
// BIT STRING { 04 (uncompressed point) ... } }.
const unsigned char kPrefix[] = {0x30, 0x59, 0x30, 0x13, 0x06, 0x07, 0x2A, 0x86, 0x48,
                                 0xCE, 0x3D, 0x02, 0x01, 0x06, 0x08, 0x2A, 0x86, 0x48,
                                 0xCE, 0x3D, 0x03, 0x01, 0x07, 0x03, 0x42, 0x00, 0x04};

bool IsWhiteSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

bool OnlyWhiteSpace(const std::string& text, std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i < last; ++i)
        if (!IsWhiteSpace(text[i]))
            return false;
    return true;
}

}  // namespace

bool ReadP256PublicKeyPem(const std::string& pem, unsigned char point[64])
{
    const std::size_t begin = pem.find(kBegin);
    // Anything other than white space before the begin marker fails the key.
    if (begin == std::string::npos || !OnlyWhiteSpace(pem, 0, begin))
        return false;
    // sizeof counts the terminator, so subtracting one points just past the marker's text.
    const std::size_t bodyStart = begin + sizeof kBegin - 1;
    const std::size_t end = pem.find(kEnd, bodyStart);
    // The end marker is searched only after the body start, and only white space may follow it.
    if (end == std::string::npos || !OnlyWhiteSpace(pem, end + sizeof kEnd - 1, pem.size()))
        return false;

    std::string body;
    for (std::size_t i = bodyStart; i < end; ++i)
        if (!IsWhiteSpace(pem[i]))
            body += pem[i];
    std::vector<unsigned char> der;
    if (!DecodeBase64(body.data(), body.size(), der))
        return false;
    // The decoded block must be exactly the 27 prefix bytes plus 64, with the prefix matched byte
    // for byte; any other key type or encoding differs there.
    if (der.size() != sizeof kPrefix + 64 || std::memcmp(der.data(), kPrefix, sizeof kPrefix) != 0)
        return false;
    std::memcpy(point, der.data() + sizeof kPrefix, 64);
    return true;
}

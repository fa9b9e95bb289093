/*
 * Tests ReadP256PublicKeyPem, which turns a PEM public key into the 64-byte uncompressed P-256
 * point. One key is given in several layouts, and each layout must give the same known point. A
 * list of other inputs must all be refused: a wrong label, a body that is cut or padded, an
 * altered length byte, a compressed point, another curve and an RSA key.
 */
#include "platform/crypto/p256_public_key.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Made with tools/package-key (public.pem) and openssl from it.
const std::string kBody =
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEM/HPSMyJgWREyQmiAdrGeTXt3GX4\n"
    "zxwcbOt9kg2YSTFESJcSY4L6+6cG9DC9MX1N/VMnvBtemi0hFG2QxYx05w==\n";
const std::string kPem = "-----BEGIN PUBLIC KEY-----\n" + kBody + "-----END PUBLIC KEY-----\n";
const char kPointHex[] =
    "33f1cf48cc89816444c909a201dac67935eddc65f8cf1c1c6ceb7d920d984931"
    "444897126382fafba706f430bd317d4dfd5327bc1b5e9a2d21146d90c58c74e7";
// The same key with its point compressed.
const std::string kCompressedPem =
    "-----BEGIN PUBLIC KEY-----\n"
    "MDkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDIgADM/HPSMyJgWREyQmiAdrGeTXt3GX4\n"
    "zxwcbOt9kg2YSTE=\n"
    "-----END PUBLIC KEY-----\n";
const std::string kP384Pem =
    "-----BEGIN PUBLIC KEY-----\n"
    "MHYwEAYHKoZIzj0CAQYFK4EEACIDYgAEqUlej0+C/6JTCwLYHS8IsTeyxj2CrAjD\n"
    "2Vokeq7HtXraxM4Z840nJaUlLYUe94hfvOiHQckar5KwkOm1Bs3YYFxKufp/OZE0\n"
    "cuQKGMGbZ1XUfCcydfDfp32xIr9ubwlD\n"
    "-----END PUBLIC KEY-----\n";
const std::string kRsaPem =
    "-----BEGIN PUBLIC KEY-----\n"
    "MFwwDQYJKoZIhvcNAQEBBQADSwAwSAJBAMTrrG0bNEzp2NCMy5pqo6YWYZpn2BsS\n"
    "Gy5BHCkpg0Rw1b4ZJ9rES52CIFTTrf0UtFMutJRbnnpzqd8twweuDd0CAwEAAQ==\n"
    "-----END PUBLIC KEY-----\n";

// Two lower-case digits per byte, to compare with kPointHex.
std::string Hex(const unsigned char* bytes, std::size_t size)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < size; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0x0F];
    }
    return hex;
}

TEST(ReadP256PublicKeyPem, GivesThePointOfTheKey)
{
    // Blank lines around the key, CR LF line ends, no line end after the footer, and a header and
    // body run together without their first line break all read the same.
    const std::string readable[] = {
        kPem,
        "\r\n  " + kPem + "\n\n",
        "-----BEGIN PUBLIC KEY-----\r\n" + kBody + "-----END PUBLIC KEY-----",
        "-----BEGIN PUBLIC KEY-----" + kBody.substr(0, 64) + kBody.substr(65) + "-----END PUBLIC KEY-----",
    };
    for (const std::string& pem : readable) {
        unsigned char point[64] = {};
        ASSERT_TRUE(ReadP256PublicKeyPem(pem, point)) << pem;
        EXPECT_EQ(Hex(point, sizeof point), kPointHex);
    }
}

TEST(ReadP256PublicKeyPem, RefusesAnythingElse)
{
    std::string changedPrefix = kPem;
    changedPrefix[changedPrefix.find("MFkw") + 3] = 'x';  // the length byte of the outer sequence
    const std::string refused[] = {
        "",
        kBody,
        "junk\n" + kPem,
        kPem + "junk",
        "-----BEGIN PUBLIC KEY-----\n" + kBody,
        "-----BEGIN EC PUBLIC KEY-----\n" + kBody + "-----END EC PUBLIC KEY-----\n",
        "-----BEGIN PUBLIC KEY-----\n" + kBody.substr(0, 40) + "-----END PUBLIC KEY-----\n",
        "-----BEGIN PUBLIC KEY-----\n" + kBody + "AAAA\n-----END PUBLIC KEY-----\n",
        changedPrefix,
        kCompressedPem,
        kP384Pem,
        kRsaPem,
    };
    for (const std::string& pem : refused) {
        // Left uninitialised, since the test checks only the return value.
        unsigned char point[64];
        EXPECT_FALSE(ReadP256PublicKeyPem(pem, point)) << pem;
    }
}

}  // namespace

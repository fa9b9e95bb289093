/*
 * Tests ParseOfferExtra, which reads a sha256 hex token and a base64 sig token from an offer's
 * extra text, and SignedOfferMessage, which builds the text that the signature covers. Each table
 * case gives an extra text and whether the hash and the signature should be found. When one is
 * found, it is checked against a single known hash or against a 64-byte signature counting from 0
 * to 63. The cases show that a bad or repeated token is dropped on its own while the other token
 * still counts.
 */
#include "offer_extra.h"
#include "signed_offer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The same hash in both cases; Hex always writes lower case, so an upper-case token must still
// compare equal to kSha.
const std::string kSha = "589136b522d5df086d0ff0b110fbd9d21bb4fc7163af34d08286a2e846f6be03";
const std::string kShaUpper = "589136B522D5DF086D0FF0B110FBD9D21BB4FC7163AF34D08286A2E846F6BE03";
// 64 bytes 00 01 02 ... 3F.
const std::string kSig =
    "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+Pw==";

std::string Hex(const unsigned char* bytes, std::size_t size)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < size; ++i) {
        // High nibble first, so the byte 0x3F becomes 3f.
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0x0F];
    }
    return hex;
}

bool IsCountingSignature(const unsigned char signature[64])
{
    // Only the exact 00 to 3F byte sequence, as decoded from kSig, passes.
    for (int i = 0; i < 64; ++i)
        if (signature[i] != i)
            return false;
    return true;
}

struct Case {
    const char* name;
    std::string extra;
    bool sha256;
    bool sig;
};

class ParseOfferExtraTest : public testing::TestWithParam<Case> {};

TEST_P(ParseOfferExtraTest, ReadsTheChecks)
{
    const Case& test = GetParam();
    // The flags are compared first; the hash and signature bytes are compared only when their flag
    // is set.
    const OfferExtra extra = ParseOfferExtra(test.extra.data(), test.extra.size());
    EXPECT_EQ(extra.hasSha256, test.sha256);
    EXPECT_EQ(extra.hasSignature, test.sig);
    if (extra.hasSha256) {
        EXPECT_EQ(Hex(extra.sha256, sizeof extra.sha256), kSha);
    }
    if (extra.hasSignature) {
        EXPECT_TRUE(IsCountingSignature(extra.signature));
    }
}

// A signature must decode from exactly 88 base64 characters, padding included, to 64 bytes;
// cutting, lengthening, foreign characters or an inner blank all drop it. A malformed first hash
// still blocks a later good one.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ParseOfferExtraTest,
    testing::Values(
        Case{"both", "sha256=" + kSha + ";sig=" + kSig, true, true},
        Case{"upper_case_hex", "sha256=" + kShaUpper, true, false},
        Case{"signature_first", "sig=" + kSig + ";sha256=" + kSha, true, true},
        Case{"line_break_of_the_body", "sha256=" + kSha + ";sig=" + kSig + "\r\n", true, true},
        Case{"blanks_around_field_and_tokens", " \t sha256=" + kSha + " ; \r\n sig=" + kSig + " \n", true, true},
        Case{"unknown_tokens_and_empty_ones", "a;note=x=y;;sha256=" + kSha + ";;SHA256=zz;sig=" + kSig + ";", true, true},
        Case{"empty", "", false, false},
        Case{"old_free_text", "a", false, false},
        Case{"padding_left_out", "sig=" + kSig.substr(0, kSig.size() - 2), false, false},
        Case{"truncated_signature", "sig=" + kSig.substr(4), false, false},
        Case{"longer_signature", "sig=AAAA" + kSig, false, false},
        Case{"not_base64", "sig=" + std::string(86, '!') + "==", false, false},
        Case{"blank_inside_signature", "sig=" + kSig.substr(0, 40) + " " + kSig.substr(40), false, false},
        Case{"short_hash", "sha256=" + kSha.substr(1), false, false},
        Case{"long_hash", "sha256=" + kSha + "0", false, false},
        Case{"not_hex", "sha256=" + kSha.substr(0, 63) + "g", false, false},
        Case{"blank_before_equals", "sha256 =" + kSha, false, false},
        Case{"name_without_value", "sha256;sig=" + kSig, false, true},
        Case{"empty_value", "sha256=;sig=" + kSig, false, true},
        Case{"duplicate_hash", "sha256=" + kSha + ";sig=" + kSig + ";sha256=" + kSha, false, true},
        Case{"duplicate_signature", "sig=" + kSig + ";sha256=" + kSha + ";sig=" + kSig, true, false},
        Case{"duplicate_after_malformed", "sha256=x;sha256=" + kSha, false, false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ParseOfferExtra, ReadsOnlyTheGivenBytes)
{
    const std::string text = "sha256=" + kSha + "ff";
    // Only the given size is read: cut before the trailing ff, the hash has 64 digits and is
    // accepted; whole, it has 66 digits and is refused.
    EXPECT_TRUE(ParseOfferExtra(text.data(), text.size() - 2).hasSha256);
    EXPECT_FALSE(ParseOfferExtra(text.data(), text.size()).hasSha256);
}

TEST(SignedOfferMessage, BindsIdNameVersionBuildAndHash)
{
    CVersionInfo offer;
    offer.m_nProductID = 12;
    offer.m_strProduct = "寶斯蒙";  // Big5 C4 5F B4 B5 BB 58
    offer.m_strVersion = "2.3";
    offer.m_strBuild = "320";
    offer.m_strPackageURLs = "http://127.0.0.1/a.zip;http://127.0.0.1/b.zip";
    offer.m_strExtra = "note=1";
    unsigned char sha256[32];
    // The bytes F0 to FF, repeated twice.
    for (int i = 0; i < 32; ++i)
        sha256[i] = static_cast<unsigned char>(0xF0 + i % 16);
    // The message is the id, product, version and build, each followed by a comma, then the hash
    // in lower-case hex; the package URLs and the extra text are not part of it.
    EXPECT_EQ(SignedOfferMessage(offer, sha256),
              std::string("12,\xC4\x5F\xB4\xB5\xBB\x58,2.3,320,") +
                  "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff" + "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
}

}  // namespace

// Signed offers and package hashes through the platform's CNG, with keys,
// a package and offers made by the maker's own tools (tests/trust).
#include "package_trust.h"
#include "split_string.h"

#include "platform/crypto/sha256_hasher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

// Wine shows the Unix root as drive Z:.
std::string FixturePath(const std::string& name)
{
    // With TRUST_FIXTURES "/src/trust" and name "key/public.pem" the result is
    // "Z:\src\trust\key\public.pem": the drive is put in front and every slash becomes a
    // backslash.
    std::string path = std::string("Z:") + TRUST_FIXTURES + "/" + name;
    for (char& ch : path)
        if (ch == '/')
            ch = '\\';
    return path;
}

std::string ReadFixture(const std::string& name)
{
    // Reads the whole file as raw bytes; a missing or unreadable file yields an empty string, not
    // an error.
    std::ifstream file(FixturePath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The offer line as the catalogue parser fills the record (the line break
// stays in the extra sub-field, as at the end of an answer).
CVersionInfo ReadOffer(const std::string& name)
{
    const std::string line = ReadFixture(name);
    CStringArray parts;
    SplitString(CString(line), parts, ",");
    // A helper that returns a value cannot use ASSERT, so a wrong field count is recorded as a
    // failure and a default-constructed record is returned instead.
    EXPECT_EQ(parts.GetSize(), 6) << name << ": " << line;
    CVersionInfo offer;
    if (parts.GetSize() != 6)
        return offer;
    // Fields follow the catalogue order: id, product, version, build, package URLs, extra. atoi
    // turns a non-numeric id into 0.
    offer.m_nProductID = std::atoi(parts[0]);
    offer.m_strProduct = parts[1];
    offer.m_strVersion = parts[2];
    offer.m_strBuild = parts[3];
    offer.m_strPackageURLs = parts[4];
    offer.m_strExtra = parts[5];
    return offer;
}

// Lower-case hexadecimal, high nibble first, two digits per byte: 0xAB becomes "ab", so a 32-byte
// digest gives the 64 characters compared below.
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

// SHA-256 of the bytes fed in pieces of the download's read size.
std::string HashInChunks(const std::string& bytes, std::size_t chunk = 16384)
{
    Sha256Hasher hasher;
    // The last piece is whatever remains: 1,000,000 bytes in pieces of 7777 are 128 full pieces
    // (995,456 bytes) and one of 4,544. Empty input never calls Update.
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        hasher.Update(bytes.data() + at, std::min(chunk, bytes.size() - at));
    unsigned char digest[32];
    // "failed" can never equal a 64-digit hex string, so a hasher error shows up as a digest
    // mismatch.
    if (!hasher.Finish(digest))
        return "failed";
    return Hex(digest, sizeof digest);
}

TEST(Sha256Hasher, KnownDigestsWhateverThePieces)
{
    // The expected digests are fixed, so every chunk size below must reproduce them: the default
    // read size, one byte at a time, a size that does not divide the input, and the whole input in
    // one Update.
    EXPECT_EQ(HashInChunks(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(HashInChunks("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const std::string million(1000000, 'a');
    const char kMillion[] = "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
    EXPECT_EQ(HashInChunks(million), kMillion);
    EXPECT_EQ(HashInChunks(million, 1), kMillion) << "byte by byte";
    EXPECT_EQ(HashInChunks(million, 7777), kMillion);
    EXPECT_EQ(HashInChunks(million, million.size()), kMillion);
}

class SignedOffer : public testing::Test {
protected:
    // Each test gets fresh objects built from two unrelated public keys, so an offer signed for
    // one can be checked against the other.
    PackageTrust key{ReadFixture("key/public.pem")};
    PackageTrust otherKey{ReadFixture("other-key/public.pem")};
};

// The smoke test: if ECDSA does not work under Wine (libgnutls30 missing),
// every "not listed" test would pass for the wrong reason.
TEST_F(SignedOffer, GenuineSignaturesVerify)
{
    ASSERT_TRUE(key.HasKey());
    EXPECT_TRUE(key.IsSigned(ReadOffer("signed-offer.txt")));
    EXPECT_TRUE(key.IsSigned(ReadOffer("big5-offer.txt"))) << "the product name is signed in code page 950";
    EXPECT_TRUE(key.IsSigned(ReadOffer("extra-offer.txt")));
    EXPECT_TRUE(otherKey.IsSigned(ReadOffer("other-key-offer.txt")));
}

TEST_F(SignedOffer, BigFiveNameIsReadAsCodePage950)
{
    // SplitString and the CString fields must pass the Big5 bytes through unchanged for the name
    // to equal this literal.
    EXPECT_EQ(ReadOffer("big5-offer.txt").m_strProduct, CString("寶斯蒙"));
}

TEST_F(SignedOffer, MirrorsAreNotSigned)
{
    CVersionInfo offer = ReadOffer("signed-offer.txt");
    // Replacing the package URLs with local mirrors keeps the offer verifying, so that field lies
    // outside what the signature covers.
    offer.m_strPackageURLs = "http://127.0.0.1:1/a.zip;http://127.0.0.1:2/b.zip";
    EXPECT_TRUE(key.IsSigned(offer));
}

// The extra sub-field with one token's value replaced.
CString WithToken(const CString& extra, const std::string& name, const std::string& value)
{
    std::string text = extra.str();
    // start is just past "name=", and the value runs to the first ';', CR or LF, or else to the
    // end. For extra "sha256=ab;sig=XY\r\n", name "sig" and value "Z", the result is
    // "sha256=ab;sig=Z\r\n". The token must be present.
    const std::size_t start = text.find(name + "=") + name.size() + 1;
    const std::size_t end = text.find_first_of(";\r\n", start);
    return CString(text.substr(0, start) + value + text.substr(end == std::string::npos ? text.size() : end));
}

std::string TokenValue(const CString& extra, const std::string& name)
{
    const std::string text = extra.str();
    const std::size_t start = text.find(name + "=") + name.size() + 1;
    // Same bounds as WithToken: "sig" in "sha256=ab;sig=XY\r\n" gives "XY". Without a terminator,
    // npos minus start takes the rest of the text.
    return text.substr(start, text.find_first_of(";\r\n", start) - start);
}

// One named change to a genuinely signed offer. The name becomes the test name, so it may hold
// only letters, digits and underscores, and it must be unique.
struct Tampering {
    const char* name;
    std::function<void(CVersionInfo&)> change;
};

class TamperedOffer : public SignedOffer, public testing::WithParamInterface<Tampering> {};

TEST_P(TamperedOffer, DoesNotVerify)
{
    CVersionInfo offer = ReadOffer("signed-offer.txt");
    // Verifying the untouched offer first ensures that a later refusal comes from the change, not
    // from a bad fixture or key.
    ASSERT_TRUE(key.IsSigned(offer));
    GetParam().change(offer);
    EXPECT_FALSE(key.IsSigned(offer));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TamperedOffer,
    testing::Values(
        Tampering{"version", [](CVersionInfo& o) { o.m_strVersion = "2.4"; }},
        Tampering{"build", [](CVersionInfo& o) { o.m_strBuild = "321"; }},
        Tampering{"product", [](CVersionInfo& o) { o.m_strProduct = "Bresmonu"; }},
        Tampering{"id", [](CVersionInfo& o) { o.m_nProductID = 13; }},
        Tampering{"sha256",
                  [](CVersionInfo& o) {
                      std::string sha = TokenValue(o.m_strExtra, "sha256");
                      // Swapping '0' and '1' always yields a different character, whatever digit
                      // was there.
                      sha[10] = sha[10] == '0' ? '1' : '0';
                      o.m_strExtra = WithToken(o.m_strExtra, "sha256", sha);
                  }},
        Tampering{"signature_byte",
                  [](CVersionInfo& o) {
                      std::string sig = TokenValue(o.m_strExtra, "sig");
                      // A base64 character of the signature is swapped between 'A' and 'B', so the
                      // text always changes but stays valid base64.
                      sig[5] = sig[5] == 'A' ? 'B' : 'A';
                      o.m_strExtra = WithToken(o.m_strExtra, "sig", sig);
                  }},
        Tampering{"truncated_sig",
                  [](CVersionInfo& o) {
                      // Keeps at most the first 84 characters of the signature; every character
                      // left is still base64.
                      o.m_strExtra = WithToken(o.m_strExtra, "sig", TokenValue(o.m_strExtra, "sig").substr(0, 84));
                  }},
        Tampering{"non_base64_sig",
                  [](CVersionInfo& o) {
                      std::string sig = TokenValue(o.m_strExtra, "sig");
                      // '*' lies outside the base64 alphabet, so the signature text no longer
                      // decodes as base64.
                      sig[20] = '*';
                      o.m_strExtra = WithToken(o.m_strExtra, "sig", sig);
                  }},
        Tampering{"no_sig",
                  [](CVersionInfo& o) { o.m_strExtra = CString("sha256=" + TokenValue(o.m_strExtra, "sha256")); }},
        Tampering{"sig_twice",
                  [](CVersionInfo& o) { o.m_strExtra += CString(";sig=" + TokenValue(o.m_strExtra, "sig")); }},
        Tampering{"signature_of_another_offer",
                  [](CVersionInfo& o) {
                      // A genuine signature, but one made with the other key over the other offer,
                      // so it matches neither this offer nor this key.
                      o.m_strExtra = WithToken(o.m_strExtra, "sig",
                                               TokenValue(ReadOffer("other-key-offer.txt").m_strExtra, "sig"));
                  }}),
    [](const testing::TestParamInfo<Tampering>& info) { return std::string(info.param.name); });

TEST_F(SignedOffer, WrongKeyDoesNotVerify)
{
    EXPECT_FALSE(otherKey.IsSigned(ReadOffer("signed-offer.txt")));
    EXPECT_FALSE(key.IsSigned(ReadOffer("other-key-offer.txt")));
}

TEST_F(SignedOffer, UnreadableKeyVerifiesNothing)
{
    // The PEM armour is intact but the body is no usable key. HasKey still reports true, so it
    // tells only that key text was given, not that it parsed, and IsSigned must refuse.
    PackageTrust broken("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n");
    EXPECT_TRUE(broken.HasKey());
    EXPECT_FALSE(broken.IsSigned(ReadOffer("signed-offer.txt")));
}

// What the download is to check, with and without a key.
TEST_F(SignedOffer, ExpectedPackageHashFollowsThePolicy)
{
    const std::string package = ReadFixture("package.zip");
    ASSERT_FALSE(package.empty());
    const std::string packageHash = HashInChunks(package);
    CVersionInfo signedOffer = ReadOffer("signed-offer.txt");
    CVersionInfo tampered = signedOffer;
    tampered.m_strVersion = "2.9";
    CVersionInfo hashOnly = signedOffer;
    // Variants of the same offer: altered after signing, a hash without a signature, no tokens at
    // all, and a sha256 token too short to be a digest.
    hashOnly.m_strExtra = CString("sha256=" + TokenValue(signedOffer.m_strExtra, "sha256"));
    CVersionInfo plain = signedOffer;
    plain.m_strExtra = "a";
    CVersionInfo malformed = signedOffer;
    malformed.m_strExtra = "sha256=12345";
    PackageTrust noKey("");
    ASSERT_FALSE(noKey.HasKey());

    struct Case {
        const char* name;
        const PackageTrust& trust;
        const CVersionInfo& offer;
        PackageCheck check;
    } cases[] = {
        {"key, signed", key, signedOffer, PackageCheck::kHash},
        {"key, tampered", key, tampered, PackageCheck::kRefused},
        {"key, hash without signature", key, hashOnly, PackageCheck::kRefused},
        {"key, nothing", key, plain, PackageCheck::kRefused},
        {"no key, signed", noKey, signedOffer, PackageCheck::kHash},
        {"no key, tampered", noKey, tampered, PackageCheck::kHash},
        {"no key, hash only", noKey, hashOnly, PackageCheck::kHash},
        {"no key, nothing", noKey, plain, PackageCheck::kNone},
        {"no key, malformed hash", noKey, malformed, PackageCheck::kNone},
    };
    // With a key, only a verified signature yields kHash and anything else is refused. Without a
    // key, any well-formed sha256 token is used, even on an altered offer, and an absent or
    // malformed token means no check.
    for (const Case& test : cases) {
        unsigned char sha256[32] = {};
        EXPECT_EQ(test.trust.ExpectedPackageHash(test.offer, sha256), test.check) << test.name;
        // The digest is compared only where a hash is expected; in the other cases its contents
        // are not checked.
        if (test.check == PackageCheck::kHash) {
            EXPECT_EQ(Hex(sha256, sizeof sha256), packageHash) << test.name;
        }
    }
}

TEST_F(SignedOffer, PackageWithOneByteChangedHasAnotherHash)
{
    unsigned char expected[32];
    ASSERT_EQ(key.ExpectedPackageHash(ReadOffer("signed-offer.txt"), expected), PackageCheck::kHash);
    std::string package = ReadFixture("package.zip");
    EXPECT_EQ(HashInChunks(package), Hex(expected, sizeof expected));
    package[package.size() / 2] ^= 0x01;
    // Flipping the low bit of the middle byte, and separately appending one byte, must each move
    // the hash away from the signed one.
    EXPECT_NE(HashInChunks(package), Hex(expected, sizeof expected));
    EXPECT_NE(HashInChunks(package + "x"), Hex(expected, sizeof expected));
}

}  // namespace

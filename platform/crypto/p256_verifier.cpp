/*
 * Wraps one P-256 public key in CNG handles made in the constructor and freed in the destructor;
 * Verify hashes the message with Sha256Hasher and checks the 64-byte signature against that
 * digest.
 */
#include "p256_verifier.h"

#include "sha256_hasher.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstring>

namespace {

// NTSTATUS values below zero are errors.
bool Succeeded(NTSTATUS status) { return status >= 0; }

}  // namespace

P256Verifier::P256Verifier(const unsigned char point[64])
{
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    // On failure both handles stay null, so Verify returns false for every signature.
    if (!Succeeded(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0)))
        return;
    m_algorithm = algorithm;

    unsigned char blob[sizeof(BCRYPT_ECCKEY_BLOB) + 64];
    // A CNG public key blob is this header, which holds the magic and a key length of 32, followed
    // by X and then Y.
    BCRYPT_ECCKEY_BLOB header = {BCRYPT_ECDSA_PUBLIC_P256_MAGIC, 32};
    std::memcpy(blob, &header, sizeof header);
    std::memcpy(blob + sizeof header, point, 64);
    BCRYPT_KEY_HANDLE key = nullptr;
    if (Succeeded(BCryptImportKeyPair(algorithm, nullptr, BCRYPT_ECCPUBLIC_BLOB, &key, blob,
                                      sizeof blob, 0)))
        m_key = key;
}

P256Verifier::~P256Verifier()
{
    if (m_key)
        BCryptDestroyKey(m_key);
    if (m_algorithm)
        BCryptCloseAlgorithmProvider(m_algorithm, 0);
}

bool P256Verifier::Verify(const void* message, std::size_t size, const unsigned char signature[64]) const
{
    // A key the platform refused verifies nothing.
    if (!m_key)
        return false;
    Sha256Hasher hasher;
    hasher.Update(message, size);
    unsigned char digest[32];
    if (!hasher.Finish(digest))
        return false;
    // The API takes a non-const pointer, hence the cast; only status 0 counts as valid, and any
    // other status, an invalid signature included, gives false.
    return BCryptVerifySignature(m_key, nullptr, digest, sizeof digest,
                                 const_cast<PUCHAR>(signature), 64, 0) == 0;
}

/*
 * Feeds data to a CNG SHA-256 hash in pieces and gives the digest once. A failure at any step sets
 * m_failed, which makes later Update calls do nothing and Finish return false.
 */
#include "sha256_hasher.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <climits>

namespace {

bool Succeeded(NTSTATUS status) { return status >= 0; }

}  // namespace

Sha256Hasher::Sha256Hasher()
{
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    // The || stops at a failed open, so no hash is created and m_hash stays null.
    m_failed = !Succeeded(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) ||
               !Succeeded(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
    m_algorithm = algorithm;
    m_hash = hash;
}

Sha256Hasher::~Sha256Hasher()
{
    if (m_hash)
        BCryptDestroyHash(m_hash);
    if (m_algorithm)
        BCryptCloseAlgorithmProvider(m_algorithm, 0);
}

void Sha256Hasher::Update(const void* data, std::size_t size)
{
    auto* bytes = static_cast<PUCHAR>(const_cast<void*>(data));
    while (!m_failed && size > 0) {
        // BCryptHashData takes a ULONG length, so larger sizes are split; 5 GiB goes in as
        // 4,294,967,295 bytes and then the rest.
        const ULONG piece = static_cast<ULONG>(std::min<std::size_t>(size, ULONG_MAX));
        m_failed = !Succeeded(BCryptHashData(m_hash, bytes, piece, 0));
        bytes += piece;
        size -= piece;
    }
}

bool Sha256Hasher::Finish(unsigned char digest[32])
{
    if (!m_failed)
        m_failed = !Succeeded(BCryptFinishHash(m_hash, digest, 32, 0));
    // The hash is destroyed whether or not finishing succeeded, and m_hash is cleared so the
    // destructor does not destroy it again.
    BCryptDestroyHash(m_hash);
    m_hash = nullptr;
    const bool succeeded = !m_failed;
    // Marks the hasher used up, so later Update calls do nothing.
    m_failed = true;
    return succeeded;
}

// SHA-256 of data given in pieces, through the platform's CNG: a download
// feeds it each chunk as it arrives, so the file needs no second reading.
#pragma once

#include <cstddef>

class Sha256Hasher {
public:
    Sha256Hasher();
    ~Sha256Hasher();
    Sha256Hasher(const Sha256Hasher&) = delete;
    Sha256Hasher& operator=(const Sha256Hasher&) = delete;

    void Update(const void* data, std::size_t size);

    // The digest of everything given so far. False when the platform failed
    // at any step; the hasher is used up either way.
    bool Finish(unsigned char digest[32]);

private:
    void* m_algorithm = nullptr;  // BCRYPT_ALG_HANDLE
    void* m_hash = nullptr;       // BCRYPT_HASH_HANDLE
    bool m_failed = false;
};

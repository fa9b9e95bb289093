// Checks P-256 ECDSA signatures (r‖s over the SHA-256 of a message) against
// one public key, through the platform's CNG.
#pragma once

#include <cstddef>

class P256Verifier {
public:
    // The key's point X‖Y. A point the platform refuses verifies nothing.
    explicit P256Verifier(const unsigned char point[64]);
    ~P256Verifier();
    P256Verifier(const P256Verifier&) = delete;
    P256Verifier& operator=(const P256Verifier&) = delete;

    bool Verify(const void* message, std::size_t size, const unsigned char signature[64]) const;

private:
    void* m_algorithm = nullptr;  // BCRYPT_ALG_HANDLE
    void* m_key = nullptr;        // BCRYPT_KEY_HANDLE
};

// What the wizard trusts of an offer: the maker's signature when a package
// key is built in, and the hash the downloaded package must then have.
#pragma once

#include "version_info.h"

#include <memory>
#include <string>

class P256Verifier;

// What the download must check of a chosen offer's package.
enum class PackageCheck {
    kNone,     // no key built in and no sha256 sent: the package is taken as it comes
    kHash,     // the package file's SHA-256 must be the given one
    kRefused,  // a key is built in and the offer is not signed with it
};

class PackageTrust {
public:
    // An empty text: no key. A text that is not a P-256 public key in PEM
    // form is a key that no offer is signed with.
    explicit PackageTrust(const std::string& keyPem);
    ~PackageTrust();
    PackageTrust(const PackageTrust&) = delete;
    PackageTrust& operator=(const PackageTrust&) = delete;

    bool HasKey() const { return m_hasKey; }

    // The offer's sha256 and sig are there and the signature over its
    // signed message verifies against the key.
    bool IsSigned(const CVersionInfo& offer) const;

    // With a key: the signed sha256, only when the signature verifies.
    // Without: the offer's sha256 when it sent a well-formed one.
    PackageCheck ExpectedPackageHash(const CVersionInfo& offer, unsigned char sha256[32]) const;

private:
    bool m_hasKey = false;
    std::unique_ptr<P256Verifier> m_verifier;  // null when the key text is unreadable
};

// The package checks an offer carries in its extra sub-field: "name=value"
// tokens separated by ";", of which "sha256" and "sig" are read.
#pragma once

#include <cstddef>

struct OfferExtra {
    bool hasSha256 = false;
    unsigned char sha256[32] = {};  // SHA-256 of the package file
    bool hasSignature = false;
    unsigned char signature[64] = {};  // P-256 ECDSA r‖s
};

// Blanks, CR and LF around the field and around each token are trimmed; the
// value is everything after a token's first "=". "sha256" is 64 hex digits
// of either case, "sig" the base64 of 64 bytes. A malformed value, or a
// name given twice, leaves that check absent; unknown tokens are ignored.
OfferExtra ParseOfferExtra(const char* data, std::size_t size);

// The bytes a package signature covers: they bind what the user is shown
// (product, version, build) to one exact package file.
#pragma once

#include "version_info.h"

#include <string>

// "<product id in decimal>,<product>,<version>,<build>,<sha256 in lower-case
// hex>", the texts as the catalogue sent them (code page 950).
std::string SignedOfferMessage(const CVersionInfo& offer, const unsigned char sha256[32]);

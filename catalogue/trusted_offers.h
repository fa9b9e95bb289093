// With a package key built in, the version page lists only offers the
// maker signed; this drops every other offer from the catalogue.
#pragma once

#include "version_info.h"

#include "collections.h"

#include <functional>

// A hostile catalogue must not stall the start: one check costs about half a
// millisecond under Wine.
constexpr int kMaxCheckedOffers = 100;

// Keeps, of the catalogue's sorted (newest first) offers, the newer ones
// that pass the check, in order. Only the first kMaxCheckedOffers newer
// offers are checked; the check ends at the first offer that is not newer.
// Every other record is deleted, as if the catalogue had not sent it.
void KeepTrustedOffers(CList<CVersionInfo*>& offers, const CVersionInfo& installed,
                       const std::function<bool(const CVersionInfo&)>& isSigned);

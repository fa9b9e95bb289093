// Which offers are upgrades of the installed product.
#pragma once

#include "version_info.h"

// Same product name, and a greater version, or the same version and a
// greater build; versions and builds compare as texts, so 9.0 is newer than
// 10.0. In the catalogue's newest-first order the newer offers come first.
bool IsNewerOffer(const CVersionInfo& offer, const CVersionInfo& installed);

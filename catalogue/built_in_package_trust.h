// The package key compiled into this program (the build option
// KELVARIN_PACKAGE_KEY puts its PEM text into the resources), if any.
#pragma once

#include "package_trust.h"

const PackageTrust& BuiltInPackageTrust();

/*
 * Builds the package trust once, from the key text in the resources.
 */
#include "built_in_package_trust.h"

#include "resource.h"
#include "win_app.h"

const PackageTrust& BuiltInPackageTrust()
{
    static const PackageTrust trust(LoadResourceData(IDR_PACKAGE_KEY).str());
    return trust;
}

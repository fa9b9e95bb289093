// Whether this copy of the wizard may upgrade the installation itself, and
// when it may not, the elevated copy of itself that does it instead. The
// platform's part (the probe file, the token, the elevated start) is behind
// UpgradeRightsHost, so that the decision is tested where every answer can
// be given; under Wine as root every process counts as elevated.
#pragma once

#include "cstring.h"

// How an elevated copy ends; the waiting first copy reads it as the copy's
// exit code. Any other code (a crash, a stopped process) is a failure.
enum ElevatedCopyExit : unsigned {
    kElevatedCopyClosed = 0,        // ended through Finish, or cancelled
    kElevatedCopyStartProduct = 1,  // Finish with "啟動軟體" set: the first copy starts the product
    kElevatedCopyRefused = 2,       // its command line was not accepted; nothing was done
};

enum class ElevatedStart { kStarted, kDeclined, kNotStarted };

class UpgradeRightsHost {
public:
    virtual ~UpgradeRightsHost() = default;
    // A probe file can be created in the folder (and is deleted again).
    virtual bool CanWriteFolder(const CString& folder) = 0;
    virtual bool IsElevated() = 0;
    // Asks Windows to start this program elevated with the parameters.
    virtual ElevatedStart StartElevatedCopy(const CString& parameters) = 0;
    // Hides the wizard, waits for the started copy to end and returns its
    // exit code.
    virtual unsigned WaitForElevatedCopy() = 0;
    // Shows the wizard again.
    virtual void ShowWizard() = 0;
};

enum class UpgradeRights {
    kInstallHere,             // this copy downloads and installs
    kMissing,                 // box "需要系統管理員權限才能升級本系統。", then the failed state
    kDoneByElevatedCopy,      // the elevated copy has ended: close the wizard
    kDoneAndStartProduct,     // ... and its Finish asked for the product: start it here, then close
};

// Entering the progress page: the folder written by this copy, or else the
// elevated copy (only when a package key is built in, since only then can
// that copy verify what it installs) started with the parameters and waited
// for. After a failed, declined or refused elevated copy the wizard is
// shown again.
UpgradeRights ObtainUpgradeRights(UpgradeRightsHost& host, const CString& folder, bool keyBuiltIn,
                                  const CString& elevatedParameters);

// The wizard's rights as Windows answers them: the probe file, the token,
// the "runas" start of kelvarin.exe itself, and the wizard hidden while the
// elevated copy runs.
#pragma once

#include "install/upgrade_rights.h"
#include "wnd.h"

#include <windows.h>

class WindowsUpgradeRightsHost : public UpgradeRightsHost {
public:
    explicit WindowsUpgradeRightsHost(CWnd* wizard) : m_wizard(wizard) {}

    bool CanWriteFolder(const CString& folder) override;
    bool IsElevated() override;
    ElevatedStart StartElevatedCopy(const CString& parameters) override;
    unsigned WaitForElevatedCopy() override;
    void ShowWizard() override;

private:
    CWnd* m_wizard;
    HANDLE m_copy = nullptr;
};

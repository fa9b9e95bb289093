/*
 * Gives the rights host's answers through the process helpers and the wizard window.
 * StartElevatedCopy keeps the started process's handle in m_copy, which WaitForElevatedCopy waits
 * on and then clears.
 */
#include "install/windows_upgrade_rights_host.h"

#include "process_rights.h"

bool WindowsUpgradeRightsHost::CanWriteFolder(const CString& folder)
{
    return CanCreateFilesIn(folder);
}

bool WindowsUpgradeRightsHost::IsElevated()
{
    return IsProcessElevated();
}

ElevatedStart WindowsUpgradeRightsHost::StartElevatedCopy(const CString& parameters)
{
    CString program = OwnProgramPath();
    if (program.IsEmpty())
        return ElevatedStart::kNotStarted;
    DWORD error = StartElevated(m_wizard->m_hWnd, program, parameters, &m_copy);
    // ERROR_CANCELLED is reported as a decline; any other nonzero error counts as not started.
    if (error == ERROR_CANCELLED)
        return ElevatedStart::kDeclined;
    return error == 0 ? ElevatedStart::kStarted : ElevatedStart::kNotStarted;
}

unsigned WindowsUpgradeRightsHost::WaitForElevatedCopy()
{
    // The wizard is hidden before the wait, which lasts until the elevated copy ends.
    m_wizard->ShowWindow(SW_HIDE);
    DWORD code = WaitForProcessEnd(m_copy);
    m_copy = nullptr;
    return code;
}

void WindowsUpgradeRightsHost::ShowWizard()
{
    m_wizard->ShowWindow(SW_SHOW);
    ::SetForegroundWindow(m_wizard->m_hWnd);
}

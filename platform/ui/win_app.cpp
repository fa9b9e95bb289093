/*
 * Keeps the single application object in a file-level pointer that its constructor sets, and loads
 * icons, strings and raw data from the executable's own module.
 */
#include "win_app.h"

#include <commctrl.h>

namespace {

CWinApp* g_app = nullptr;

}  // namespace

CWinApp::CWinApp()
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    // Clears the pointer only when it still names this object, so a different application object
    // that registered since then stays registered.
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

HICON CWinApp::LoadIcon(UINT id) const
{
    return ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(id));
}

const MessageMap* CWinApp::GetThisMessageMap()
{
    // This map is empty but chained to CCmdTarget's; WM_COMMAND messages that no window handles
    // are offered to it.
    static const MessageMap map{CCmdTarget::GetThisMessageMap(), {}};
    return &map;
}

void CWinApp::OnHelp()
{
}

CWinApp* AfxGetApp()
{
    return g_app;
}

HINSTANCE AfxGetInstanceHandle()
{
    return ::GetModuleHandleA(nullptr);
}

void InitCommonControlClasses()
{
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&classes);
}

CString LoadResourceString(UINT id)
{
    char buffer[1024];
    // LoadStringA returns 0 when no such string exists, which gives an empty result; longer
    // strings are cut to fit the 1024-byte buffer.
    int length = ::LoadStringA(AfxGetInstanceHandle(), id, buffer, sizeof buffer);
    return CString(buffer, length);
}

CString LoadResourceData(UINT id)
{
    HRSRC resource = ::FindResourceA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(id), RT_RCDATA);
    if (!resource)
        return CString();
    HGLOBAL loaded = ::LoadResource(AfxGetInstanceHandle(), resource);
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    if (!data)
        return CString();
    return CString(static_cast<const char*>(data), static_cast<int>(::SizeofResource(AfxGetInstanceHandle(), resource)));
}

// The application object. The program defines exactly one, derived from
// CWinApp, as a global; the layer's WinMain runs it.
#pragma once

#include <windows.h>

#include "cstring.h"
#include "message_map.h"

class CWnd;

// The command of the help key and of help buttons.
constexpr UINT ID_HELP = 0xE146;

class CWinApp : public CCmdTarget {
public:
    // Registers the object as the application.
    CWinApp();
    ~CWinApp() override;

    // A dialog-based program does its whole run in here.
    virtual BOOL InitInstance();
    // The process exit code.
    virtual int ExitInstance();

    // The controls need nothing for their 3-D look on Win32.
    BOOL Enable3dControlsStatic() { return TRUE; }
    HICON LoadIcon(UINT id) const;

    // Dialogs and message boxes opened without an owner are owned by it.
    CWnd* m_pMainWnd = nullptr;

protected:
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // No help content exists; the command is accepted and does nothing.
    void OnHelp();
};

CWinApp* AfxGetApp();
// The module that holds the program's resources.
HINSTANCE AfxGetInstanceHandle();
// No template of the program holds an OLE control; nothing to prepare.
inline void AfxEnableControlContainer() {}
// Registers the list-view and progress-bar classes that templates use.
void InitCommonControlClasses();
// A string resource of the program; empty when there is none.
CString LoadResourceString(UINT id);
// The bytes of a raw data (RCDATA) resource of the program; empty when
// there is none.
CString LoadResourceData(UINT id);

// The application object: runs the whole upgrade as one modal wizard.
#pragma once

#include "install/elevated_request.h"
#include "settings/upgrade_settings.h"
#include "win_app.h"

class CUpgradeApp : public CWinApp, public CUpgradeSettings {
public:
    CUpgradeApp() = default;

    // Loads the settings, runs the wizard with its four pages and returns
    // FALSE, so that the program ends with the wizard. Started as an
    // elevated copy by another copy of the wizard, it runs the progress and
    // finish pages for the offer on its command line, installing into the
    // folder of its own kelvarin.exe.
    BOOL InitInstance() override;
    // 0, or how an elevated copy ended (ElevatedCopyExit).
    int ExitInstance() override;

private:
    // An ordinary start: kNone. An elevated copy's command line is read
    // here; an accepted one leaves its offer in *offer.
    ElevatedRequest ReadCommandLine(CVersionInfo* offer) const;

    int m_nExitCode = 0;

protected:
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
};

extern CUpgradeApp theApp;

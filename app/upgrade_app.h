// The application object: runs the whole upgrade as one modal wizard.
#pragma once

#include "settings/upgrade_settings.h"
#include "win_app.h"

class CUpgradeApp : public CWinApp, public CUpgradeSettings {
public:
    CUpgradeApp() = default;

    // Loads the settings, runs the wizard with its four pages and returns
    // FALSE, so that the program ends with the wizard.
    BOOL InitInstance() override;

protected:
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
};

extern CUpgradeApp theApp;

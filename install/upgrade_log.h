// The upgrade log, temp\upgrade.log: plain text in code page 950, one line
// per event, each starting with the local date and time.
#pragma once

#include "platform/files/tree_files.h"

#include <string>

class UpgradeLog {
public:
    void Add(const std::string& text);
    const std::string& Lines() const { return m_lines; }
    // Appends the lines to the log file. The log never stops an upgrade, so
    // a failed write is not reported.
    void Write(TreeFiles& files) const;

private:
    std::string m_lines;
};

// A relative path as the user reads it: code page 950, '\' between components.
std::string DisplayPath(const std::string& path);

/*
 * Collects event lines in memory through Add and appends them all at once through Write, making
 * the temp folder first when it is missing; DisplayPath gives a relative path the form the log and
 * the message boxes show.
 */
#include "upgrade_log.h"

#include "install/upgrade_workspace.h"
#include "zip_entry_name.h"

#include <ctime>

void UpgradeLog::Add(const std::string& text)
{
    char stamp[32];
    std::time_t now = std::time(nullptr);
    // The stamp is 20 characters plus the terminator, so 32 bytes hold it, and its trailing space
    // separates it from the text.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", std::localtime(&now));
    // Lines end in "\r\n" and stay in m_lines until Write.
    m_lines += stamp + text + "\r\n";
}

void UpgradeLog::Write(TreeFiles& files) const
{
    if (files.Kind(kUpgradeTempFolder) == FileKind::Missing)
        files.MakeDirectory(kUpgradeTempFolder);
    files.Append(kUpgradeLogPath, m_lines, false);
}

std::string DisplayPath(const std::string& path)
{
    std::string shown = ZipEntryNameInCp950(path);
    // Converted names are Big5, whose trail bytes can be '/' never; only
    // ASCII '/' separates.
    for (char& c : shown) {
        if (c == '/')
            c = '\\';
    }
    return shown;
}

/*
 * Sets up and inspects one test installation. The constructor clears and remakes the scenario's
 * directory, writes its INI pointing at the served catalogue, copies the fake product, writes the
 * product key under HKEY_CURRENT_USER and, when a test server is present, makes the served folder
 * and remembers how long the request log already is. The server's port and root come from
 * environment variables, and Requests reads only the log bytes added after that mark.
 */
#include "scenario.h"

#include "fake_product_record.h"
#include "paths.h"

#include <cstdlib>
#include <sstream>

namespace uidriver {

namespace {

const char kProductKey[] = "SOFTWARE\\Quenzel R&D\\Halvik";
const char kMakerKey[] = "SOFTWARE\\Quenzel R&D";

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable reads as "", which makes HasTestServer false.
    return value ? value : "";
}

std::string RequestLogPath()
{
    return JoinPath(ServerRoot(), "requests.log");
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // A trailing CR is dropped and empty lines are skipped, so "a\r\n\r\nb" gives "a" and "b".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

void SetText(HKEY key, const char* name, const std::string& value)
{
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}

void WriteProductKey(const std::string& appPath, const InstalledProduct& installed)
{
    HKEY key = nullptr;
    // When the key cannot be created nothing is written and the constructor carries on.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kProductKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    SetText(key, "AppPath", appPath);
    SetText(key, "Product", installed.product);
    SetText(key, "Version", installed.version);
    SetText(key, "Build", installed.build);
    RegSetValueExA(key, "ProductID", 0, REG_DWORD,
                   reinterpret_cast<const BYTE*>(&installed.productId), sizeof installed.productId);
    RegCloseKey(key);
}

}  // namespace

std::string ServerPort() { return Environment("KELVARIN_TEST_PORT"); }
std::string ServerRoot() { return Environment("KELVARIN_TEST_ROOT"); }
bool HasTestServer() { return !ServerPort().empty() && !ServerRoot().empty(); }

Scenario::Scenario(const std::string& name, const InstalledProduct& installed)
    : m_name(name), m_installDir(JoinPath(WorkDirectory(), name))
{
    // Removing first means nothing from an earlier run of the same scenario survives.
    RemoveTree(m_installDir);
    MakeDirectories(m_installDir);
    WriteIni(CatalogueUrl());
    CopyFileA(FakeProductExePath().c_str(), InstalledFile("dorvane.exe").c_str(), FALSE);
    WriteProductKey(m_installDir, installed);
    if (HasTestServer()) {
        MakeDirectories(JoinPath(ServerRoot(), m_name));
        // Bytes already in the shared log belong to earlier scenarios; Requests skips them.
        m_requestLogStart = ReadWholeFile(RequestLogPath()).size();
    }
}

Scenario::~Scenario()
{
    // RegDeleteTreeA takes the product key with all its values and subkeys, so the maker key may
    // be empty for the next line.
    RegDeleteTreeA(HKEY_CURRENT_USER, kProductKey);
    RegDeleteKeyA(HKEY_CURRENT_USER, kMakerKey);  // only goes when empty
}

std::string Scenario::InstalledFile(const std::string& fileName) const
{
    return JoinPath(m_installDir, fileName);
}

std::string Scenario::ServedUrl(const std::string& fileName) const
{
    return "http://127.0.0.1:" + ServerPort() + "/" + m_name + "/" + fileName;
}

void Scenario::Serve(const std::string& fileName, const std::string& bytes) const
{
    WriteWholeFile(JoinPath(JoinPath(ServerRoot(), m_name), fileName), bytes);
}

void Scenario::WriteIni(const std::string& versionUrl, const std::string& moreEntries) const
{
    // Lines end in CRLF; moreEntries are appended as given, so they must bring their own line
    // ends.
    WriteWholeFile(InstalledFile("Bresmont.ini"), "[Upgrade]\r\nVersionURL=" + versionUrl + "\r\n" + moreEntries);
}

void Scenario::RemoveAppPath() const
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, "AppPath");
    RegCloseKey(key);
}

std::vector<std::string> Scenario::Requests() const
{
    const std::string log = ReadWholeFile(RequestLogPath());
    // A log no longer than the mark yields no requests.
    return Lines(log.size() > m_requestLogStart ? log.substr(m_requestLogStart) : "");
}

std::vector<std::string> Scenario::ProductStarts() const
{
    // The run record of the installed copy is read line by line, like the request log.
    return Lines(ReadWholeFile(RunRecordPath(InstalledFile("dorvane.exe"))));
}

}  // namespace uidriver

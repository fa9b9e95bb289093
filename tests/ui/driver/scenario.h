// One test situation: an installed product as its installer leaves it (the
// product key, an installation directory with Bresmont.ini and dorvane.exe)
// and what the test server serves for it.
#pragma once

#include "unused_local_port.h"

#include <string>
#include <vector>
#include <windows.h>

namespace uidriver {

struct InstalledProduct {
    std::string product = "Bresmont";
    std::string version = "2.0";
    std::string build = "290";
    DWORD productId = 12;
};

// The test server that tools/with-test-server started for this test program.
std::string ServerPort();
std::string ServerRoot();  // Windows path
bool HasTestServer();

class Scenario {
public:
    // Makes <work dir>\<name> afresh, with "Bresmont.ini" whose [Upgrade]
    // VersionURL is the served /<name>/version.php and a copy of the test
    // dorvane.exe, and writes the product key describing it.
    explicit Scenario(const std::string& name, const InstalledProduct& installed = {});
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;
    ~Scenario();  // removes the product key

    const std::string& Name() const { return m_name; }
    const std::string& InstallDir() const { return m_installDir; }
    std::string InstalledFile(const std::string& fileName) const;

    // http://127.0.0.1:<port>/<name>/<file>
    std::string ServedUrl(const std::string& fileName) const;
    std::string CatalogueUrl() const { return ServedUrl("version.php"); }

    // Puts a file where the server serves it as ServedUrl(fileName).
    void Serve(const std::string& fileName, const std::string& bytes) const;
    void ServeCatalogue(const std::string& body) const { Serve("version.php", body); }

    // Points the INI file somewhere else (for an unreachable catalogue);
    // moreEntries are further lines of its [Upgrade] section.
    void WriteIni(const std::string& versionUrl, const std::string& moreEntries = "") const;

    // Takes AppPath out of the product key, as if the product's record of
    // its installation directory had gone.
    void RemoveAppPath() const;

    // The request lines the server received since the scenario began.
    std::vector<std::string> Requests() const;

    // The working directories of the starts of the installed dorvane.exe.
    std::vector<std::string> ProductStarts() const;

private:
    std::string m_name;
    std::string m_installDir;
    size_t m_requestLogStart = 0;
};

}  // namespace uidriver

// Files and directories for the zip layer's tests.
#pragma once

#include <map>
#include <string>

// Path of a test archive or tree made by tests/zip/make_zip_fixtures.py.
std::string ZipFixture(const std::string& relative);

// A GoogleTest case name made from an archive's file name.
std::string ArchiveCaseName(const std::string& file);

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& content);

// Everything below `root`: relative UTF-8 path -> content; directories end in
// "/" and map to "".
std::map<std::string, std::string> ReadTree(const std::string& root);

// A fresh empty directory, removed with everything in it at the end.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

private:
    std::string m_path;
};

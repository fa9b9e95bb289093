// An INI file held in memory: read whole, queried and changed in memory,
// written back whole on request. A section is called a key here, and a
// "name=text" line inside it a value.
#pragma once

#include "collections.h"
#include "cstring.h"

#include <istream>

struct IniKey {
    CStringArray values;
    CStringArray names;  // names[j] names values[j]
};

class CIniFile {
public:
    CIniFile() = default;
    virtual ~CIniFile() = default;

    void SetFilePath(CString path);

    // Merges the file's keys and values into memory; false when the file is
    // missing or cannot be read. A missing file is never created. A line is
    // a key header when it starts with "[" and, white space at its end
    // aside, ends with "]"; so whatever Load reads, Save writes back a file
    // that loads the same.
    bool Load();
    // Replaces the file with the memory contents in the canonical layout.
    // Comments, blank lines and ignored lines are not kept.
    void Save();

    // Empty text when the key or the value is missing; the error text then
    // says which.
    CString QueryValue(const CString& keyName, const CString& valueName);
    // Replaces the value in place, or appends the key and the value.
    void StoreValue(const CString& keyName, const CString& valueName, const CString& value);

    // Exact, case-sensitive matches; -1 when not found.
    int LookupKey(const CString& keyName) const;
    int LookupValue(int keyIndex, const CString& valueName) const;

    // One line of at most 2047 bytes; a longer line is split. CR LF and LF
    // both end a line. The stream fails once nothing is left to read.
    std::istream& ReadLine(std::istream& in, CString& line);

    // Text of the last failure; never cleared.
    const CString& GetErrorText() const { return m_strError; }

private:
    CString m_strPath;
    CArray<IniKey> m_keys;
    CStringArray m_keyNames;  // m_keyNames[i] names m_keys[i]
    CString m_strError;
};

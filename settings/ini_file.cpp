#include "ini_file.h"

#include "file_status.h"

#include <fstream>

namespace {

const int kLineBufferSize = 2048;

// The file keeps Windows line ends in every build, so streams are opened in
// binary and line ends are translated here: CR LF or LF reads as one line
// end, and every line end written is CR LF.
const char kLineEnd[] = "\r\n";

// A header starts with "[" and ends with "]"; white space may follow it.
// Save writes a value with its text trimmed, so were "[a=b] " read as a
// value it would be written back as "[a=b]" and come back as a header.
bool IsKeyHeader(CString line)
{
    line.TrimRight();
    return !line.IsEmpty() && line[0] == '[' && line[line.GetLength() - 1] == ']';
}

}  // namespace

void CIniFile::SetFilePath(CString path)
{
    m_strPath = path;
}

std::istream& CIniFile::ReadLine(std::istream& in, CString& line)
{
    char buffer[kLineBufferSize];
    int stored = 0;
    bool extracted = false;
    std::streambuf* source = in.good() ? in.rdbuf() : nullptr;
    while (source && stored < kLineBufferSize - 1) {
        int ch = source->sbumpc();
        if (ch == std::char_traits<char>::eof()) {
            in.setstate(extracted ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
            break;
        }
        extracted = true;
        if (ch == '\n')
            break;
        if (ch == '\r' && source->sgetc() == '\n') {
            source->sbumpc();
            break;
        }
        buffer[stored++] = static_cast<char>(ch);
    }
    if (!source)
        in.setstate(std::ios::failbit);
    buffer[stored] = '\0';
    // Up to the first zero byte, as a zero-terminated text.
    line = CString(buffer);
    return in;
}

bool CIniFile::Load()
{
    CFileStatus status;
    if (!CFile::GetStatus(m_strPath, status))
        return false;

    std::ifstream in;
    // A directory cannot be read as a file on any host.
    if (!(status.m_attribute & CFile::directory))
        in.open(HostPath(m_strPath), std::ios::in | std::ios::binary);
    if (!in.is_open()) {
        m_strError = "Unable to open ini file.";
        return false;
    }

    CString keyName;
    CString line;
    while (ReadLine(in, line)) {
        if (line.IsEmpty() || line[0] == ';')
            continue;
        if (IsKeyHeader(line)) {
            // A header alone creates nothing: a key appears with its first value.
            keyName = line;
            keyName.TrimRight().TrimLeft('[').TrimRight(']');
            continue;
        }
        int equals = line.Find('=');
        if (equals <= 0)
            continue;
        // Blanks before "=" belong to the name.
        CString value = line.Mid(equals + 1);
        StoreValue(keyName, line.Left(equals), value.Trim());
    }
    return true;
}

void CIniFile::Save()
{
    // A file that cannot be opened is left as it was.
    std::ofstream out(HostPath(m_strPath), std::ios::out | std::ios::trunc | std::ios::binary);
    for (int i = 0; i < m_keys.GetSize(); ++i) {
        const IniKey& key = m_keys[i];
        if (key.names.IsEmpty())
            continue;
        out << '[' << m_keyNames[i] << ']' << kLineEnd;
        for (int j = 0; j < key.names.GetSize(); ++j)
            out << key.names[j] << '=' << key.values[j] << kLineEnd;
        out << kLineEnd;
    }
}

CString CIniFile::QueryValue(const CString& keyName, const CString& valueName)
{
    int keyIndex = LookupKey(keyName);
    if (keyIndex == -1) {
        m_strError = "Unable to locate specified key.";
        return CString();
    }
    int valueIndex = LookupValue(keyIndex, valueName);
    if (valueIndex == -1) {
        m_strError = "Unable to locate specified value.";
        return CString();
    }
    return m_keys[keyIndex].values[valueIndex];
}

void CIniFile::StoreValue(const CString& keyName, const CString& valueName, const CString& value)
{
    int keyIndex = LookupKey(keyName);
    if (keyIndex == -1) {
        keyIndex = m_keyNames.Add(keyName);
        m_keys.Add(IniKey());
    }
    IniKey& key = m_keys[keyIndex];
    int valueIndex = LookupValue(keyIndex, valueName);
    if (valueIndex == -1) {
        key.names.Add(valueName);
        key.values.Add(value);
    } else {
        key.values[valueIndex] = value;
    }
}

int CIniFile::LookupKey(const CString& keyName) const
{
    for (int i = 0; i < m_keyNames.GetSize(); ++i) {
        if (m_keyNames[i] == keyName)
            return i;
    }
    return -1;
}

int CIniFile::LookupValue(int keyIndex, const CString& valueName) const
{
    if (keyIndex == -1)
        return -1;
    const CStringArray& names = m_keys[keyIndex].names;
    for (int i = 0; i < names.GetSize(); ++i) {
        if (names[i] == valueName)
            return i;
    }
    return -1;
}

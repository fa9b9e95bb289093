/*
 * Carries the chosen offer and folder across the command line as percent-escaped words and reads
 * them back. ElevatedCopyParameters encodes seven fields after the switch. ReadElevatedRequest
 * splits the line with Arguments and Words and decodes each word so that every text has a single
 * spelling. It then checks the id, folder, key and signature in that order.
 */
#include "install/elevated_request.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kPlainPunctuation[] = "-._~:/\\;=,+";

bool IsPlain(unsigned char byte)
{
    // The byte != 0 test matters because strchr also finds the terminating NUL.
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           (byte != 0 && std::strchr(kPlainPunctuation, byte) != nullptr);
}

std::string Encode(const std::string& text)
{
    // An empty field still takes a word, and non-empty text never encodes to a lone "%".
    if (text.empty())
        return "%";
    std::string word;
    for (unsigned char byte : text) {
        if (IsPlain(byte)) {
            word += static_cast<char>(byte);
        } else {
            char escape[4];
            // A blank becomes "%20" and byte 0xA4 becomes "%A4"; escape fits the three characters
            // and the NUL.
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            word += escape;
        }
    }
    return word;
}

int HexValue(char digit)
{
    // Uppercase only, as %02X writes them, so "%a4" is refused.
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

// False for anything Encode does not write.
bool Decode(const std::string& word, std::string& text)
{
    text.clear();
    if (word == "%")
        return true;
    for (std::size_t i = 0; i < word.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(word[i]);
        if (IsPlain(byte)) {
            text += word[i];
            continue;
        }
        // For "%20" at i=0, i+2 is 2, which is below the size 3, so both digits exist.
        if (byte != '%' || i + 2 >= word.size())
            return false;
        int high = HexValue(word[i + 1]), low = HexValue(word[i + 2]);
        // Only what Encode writes: no NUL, no escaped plain byte.
        if (high < 0 || low < 0 || high * 16 + low == 0 || IsPlain(static_cast<unsigned char>(high * 16 + low)))
            return false;
        text += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // An empty word, such as two adjacent blanks produce, decodes to nothing and is refused.
    return !text.empty();
}

// The command line after the program's name.
const char* Arguments(const char* commandLine)
{
    const char* p = commandLine;
    if (*p == '"') {
        const char* close = std::strchr(p + 1, '"');
        p = close ? close + 1 : p + std::strlen(p);
    } else {
        while (*p && *p != ' ' && *p != '\t')
            ++p;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

std::vector<std::string> Words(const char* arguments)
{
    std::vector<std::string> words;
    std::string all(arguments);
    while (!all.empty() && (all.back() == ' ' || all.back() == '\t'))
        all.pop_back();
    // Splits at each single blank, so "a  b" yields an empty middle word. At least one word is
    // always pushed, which keeps words[0] below in range.
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find(' ', start);
        if (end == std::string::npos)
            end = all.size();
        words.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// A decimal int, as the catalogue's id was written.
bool ReadProductId(const std::string& text, int& id)
{
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // The round trip through std::to_string refuses spellings that strtol accepts, such as "007",
    // "+7" or leading blanks.
    if (text.empty() || *end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX ||
        std::to_string(value) != text)
        return false;
    id = static_cast<int>(value);
    return true;
}

CString WithoutTrailingBackslash(CString folder)
{
    folder.TrimRight('\\');
    return folder;
}

}  // namespace

CString ElevatedCopyParameters(const CString& folder, const CVersionInfo& offer)
{
    // The field order here is the order ReadElevatedRequest reads: folder, id, product, version,
    // build, URLs, extra.
    std::string parameters = kElevatedUpgradeSwitch;
    for (const std::string& field :
         {folder.str(), std::to_string(offer.m_nProductID), offer.m_strProduct.str(), offer.m_strVersion.str(),
          offer.m_strBuild.str(), offer.m_strPackageURLs.str(), offer.m_strExtra.str()})
        parameters += " " + Encode(field);
    return CString(parameters);
}

ElevatedRequest ReadElevatedRequest(const char* commandLine, const CString& ownFolder, bool keyBuiltIn,
                                    const std::function<bool(const CVersionInfo&)>& isSigned,
                                    CVersionInfo* offer)
{
    const char* arguments = Arguments(commandLine);
    if (*arguments == '\0')
        return ElevatedRequest::kNone;
    std::vector<std::string> words = Words(arguments);
    const std::size_t kWordCount = 8;
    if (words[0] != kElevatedUpgradeSwitch || words.size() != kWordCount)
        return ElevatedRequest::kMalformed;
    std::string fields[kWordCount - 1];
    for (std::size_t i = 1; i < kWordCount; ++i)
        if (!Decode(words[i], fields[i - 1]))
            return ElevatedRequest::kMalformed;
    CVersionInfo request;
    if (!ReadProductId(fields[1], request.m_nProductID))
        return ElevatedRequest::kMalformed;
    request.m_strProduct = fields[2].c_str();
    request.m_strVersion = fields[3].c_str();
    request.m_strBuild = fields[4].c_str();
    request.m_strPackageURLs = fields[5].c_str();
    request.m_strExtra = fields[6].c_str();

    CString folder = WithoutTrailingBackslash(CString(fields[0]));
    // An empty ownFolder refuses every request, and the folder test comes before the key and
    // signature checks.
    if (ownFolder.IsEmpty() || folder.CompareNoCase(WithoutTrailingBackslash(ownFolder)) != 0)
        return ElevatedRequest::kForeignFolder;
    if (!keyBuiltIn)
        return ElevatedRequest::kNoKey;
    // isSigned runs only after the folder and key checks pass, and *offer is written only on
    // acceptance.
    if (!isSigned(request))
        return ElevatedRequest::kNotSigned;
    *offer = request;
    return ElevatedRequest::kAccepted;
}

#include "zip_entry_name.h"

#include <cerrno>
#include <iconv.h>

namespace {

bool IsAscii(const std::string& text)
{
    for (unsigned char c : text) {
        if (c >= 0x80)
            return false;
    }
    return true;
}

}  // namespace

bool DecodeZipEntryName(const std::string& stored, bool isUtf8, std::string& utf8)
{
    if (IsAscii(stored)) {
        utf8 = stored;
        return true;
    }
    iconv_t converter = iconv_open("UTF-8", isUtf8 ? "UTF-8" : "CP950");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    // A Big5 character never takes more than 3 bytes of UTF-8.
    std::string out(stored.size() * 3, '\0');
    char* in = const_cast<char*>(stored.data());
    std::size_t inLeft = stored.size();
    char* next = &out[0];
    std::size_t outLeft = out.size();
    bool converted = iconv(converter, &in, &inLeft, &next, &outLeft) != static_cast<std::size_t>(-1) &&
                     inLeft == 0;
    iconv_close(converter);
    if (!converted)
        return false;
    out.resize(out.size() - outLeft);
    utf8 = out;
    return true;
}

std::string ZipEntryNameInCp950(const std::string& utf8)
{
    if (IsAscii(utf8))
        return utf8;
    iconv_t converter = iconv_open("CP950", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::string();
    std::string big5;
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    while (inLeft > 0) {
        char buffer[256];
        char* next = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t converted = iconv(converter, &in, &inLeft, &next, &outLeft);
        big5.append(buffer, sizeof buffer - outLeft);
        if (converted != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        // A character Big5 lacks, or broken UTF-8: one '?' for the character.
        big5 += '?';
        do {
            ++in;
            --inLeft;
        } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    }
    iconv_close(converter);
    return big5;
}

/*
 * Implements CString's out-of-line operations for code page 950 text. Find, TrimRight and
 * MakeLower walk the bytes from the start with ForEachChar, which uses cp950::CharLength, so a
 * trail byte is never taken as a character of its own. Left, Right, Mid and the left trims cut at
 * plain byte offsets. Comparison decodes each character into a one- or two-byte value through
 * CharValue.
 */
#include "cstring.h"

#include "cp950.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

bool IsWhite(char ch)
{
    // Blank, tab, LF, VT, FF and CR, all below 0x81, so a white byte is never a lead byte.
    return ch == ' ' || (ch >= 0x09 && ch <= 0x0D);
}

// Byte index of every character start, walked from the beginning: the only
// way to know whether a byte is a trail byte in a multibyte text.
template <class Visit>
void ForEachChar(const std::string& text, std::size_t from, Visit visit)
{
    // from must be a character start. The walk stops early when visit returns false.
    for (std::size_t pos = from; pos < text.size();) {
        std::size_t length = cp950::CharLength(text.data(), pos, text.size());
        if (!visit(pos, length))
            return;
        pos += length;
    }
}

// For example, the bytes A4 A4 give 0xA4A4, while a lone A4 at the end of the text gives 0xA4 with
// step 1.
unsigned CharValue(const char* text, std::size_t pos, std::size_t length, std::size_t* step)
{
    auto byte = static_cast<unsigned char>(text[pos]);
    *step = cp950::CharLength(text, pos, length);
    if (*step == 1)
        return byte;
    return (static_cast<unsigned>(byte) << 8) | static_cast<unsigned char>(text[pos + 1]);
}

// Values are unsigned, so any double-byte character (0x8100 and up) sorts above every single byte.
// When one text runs out first, it is the lesser: "ab" against "abc" gives -1.
int CompareChars(const char* a, const char* b, bool ignoreCase)
{
    std::size_t lengthA = std::strlen(a), lengthB = std::strlen(b);
    std::size_t posA = 0, posB = 0;
    while (posA < lengthA && posB < lengthB) {
        std::size_t stepA, stepB;
        unsigned ca = CharValue(a, posA, lengthA, &stepA);
        unsigned cb = CharValue(b, posB, lengthB, &stepB);
        if (ignoreCase) {
            // Only ASCII letters fold, and a double-byte value never falls in 'A'..'Z'.
            if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
            if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
        posA += stepA;
        posB += stepB;
    }
    if (posA < lengthA) return 1;
    if (posB < lengthB) return -1;
    return 0;
}

}  // namespace

int CString::Find(char ch, int start) const
{
    int found = -1;
    // The walk starts at byte 0 even when start is later, since only a walk from the start knows
    // where characters begin. For example, searching bytes A4 5C for 0x5C gives -1, because 5C
    // there is a trail byte.
    ForEachChar(m_text, 0, [&](std::size_t pos, std::size_t length) {
        if (length == 1 && static_cast<int>(pos) >= start && m_text[pos] == ch) {
            found = static_cast<int>(pos);
            return false;
        }
        return true;
    });
    return found;
}

int CString::Find(const char* sub, int start) const
{
    std::size_t subLength = std::strlen(sub);
    int found = -1;
    // A match must start on a character boundary at or after start. An empty sub matches at the
    // first such boundary, and an empty text gives -1.
    ForEachChar(m_text, 0, [&](std::size_t pos, std::size_t) {
        if (static_cast<int>(pos) >= start && m_text.compare(pos, subLength, sub) == 0) {
            found = static_cast<int>(pos);
            return false;
        }
        return true;
    });
    return found;
}

CString CString::Left(int count) const
{
    if (count <= 0) return CString();
    // Counts are bytes, and substr clamps a count past the end to the whole text.
    return CString(m_text.substr(0, static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const
{
    if (count <= 0) return CString();
    if (count >= GetLength()) return *this;
    return CString(m_text.substr(m_text.size() - static_cast<std::size_t>(count)));
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    // A negative first counts as 0, and a count past the end stops at the end. Mid(first) passes
    // GetLength as the count, which always reaches the end.
    if (first < 0) first = 0;
    if (first >= GetLength() || count <= 0) return CString();
    return CString(m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString& CString::TrimLeft()
{
    std::size_t pos = 0;
    while (pos < m_text.size() && IsWhite(m_text[pos])) ++pos;
    m_text.erase(0, pos);
    return *this;
}

CString& CString::TrimLeft(char ch)
{
    std::size_t pos = 0;
    while (pos < m_text.size() && m_text[pos] == ch) ++pos;
    m_text.erase(0, pos);
    return *this;
}

// Trailing characters are found by walking from the start, so that a trail
// byte that looks like white space or like `ch` is never cut off.
CString& CString::TrimRight()
{
    // keep ends after the last character that is double-byte or not white. "ab  " keeps 2 bytes,
    // and an all-white text becomes empty.
    std::size_t keep = 0;
    ForEachChar(m_text, 0, [&](std::size_t pos, std::size_t length) {
        if (length == 2 || !IsWhite(m_text[pos])) keep = pos + length;
        return true;
    });
    m_text.resize(keep);
    return *this;
}

CString& CString::TrimRight(char ch)
{
    std::size_t keep = 0;
    ForEachChar(m_text, 0, [&](std::size_t pos, std::size_t length) {
        if (length == 2 || m_text[pos] != ch) keep = pos + length;
        return true;
    });
    m_text.resize(keep);
    return *this;
}

CString& CString::MakeLower()
{
    ForEachChar(m_text, 0, [&](std::size_t pos, std::size_t length) {
        if (length == 1 && m_text[pos] >= 'A' && m_text[pos] <= 'Z') m_text[pos] += 'a' - 'A';
        return true;
    });
    return *this;
}

int CString::Compare(const char* other) const
{
    return CompareChars(m_text.c_str(), other, false);
}

int CString::CompareNoCase(const char* other) const
{
    return CompareChars(m_text.c_str(), other, true);
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    // The size is measured on a copy, because vsnprintf consumes the va_list. A format error
    // clears the text.
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        m_text.clear();
    } else {
        // One extra byte for the terminator that vsnprintf writes, dropped by the resize.
        m_text.assign(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(&m_text[0], m_text.size(), format, args);
        m_text.resize(static_cast<std::size_t>(length));
    }
    va_end(args);
}

#include "split_string.h"

#include "cp950.h"

#include <string>

void SplitString(const CString& text, CStringArray& parts, const CString& delimiter)
{
    parts.RemoveAll();
    CSplitCursor cursor(text.str(), delimiter.str());
    std::string_view piece;
    while (cursor.Next(piece))
        parts.Add(CString(std::string(piece)));
}

bool CSplitCursor::Next(std::string_view& piece)
{
    if (m_pos >= m_text.size())
        return false;
    const std::size_t start = m_pos;
    if (m_delimiter.empty()) {  // nothing to split at: the rest is one piece
        m_pos = m_text.size();
        piece = m_text.substr(start);
        return true;
    }
    // One walk over the characters; the piece ends at the next delimiter.
    const char* text = m_text.data();
    const std::size_t size = m_text.size();
    while (m_pos < size) {
        if (text[m_pos] == m_delimiter[0] && m_text.compare(m_pos, m_delimiter.size(), m_delimiter) == 0) {
            piece = m_text.substr(start, m_pos - start);
            m_pos += m_delimiter.size();
            return true;
        }
        m_pos += cp950::CharLength(text, m_pos, size);
    }
    piece = m_text.substr(start);
    return true;
}

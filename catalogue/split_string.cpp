#include "split_string.h"

#include "cp950.h"

void SplitString(const CString& text, CStringArray& parts, const CString& delimiter)
{
    parts.RemoveAll();
    const std::string& bytes = text.str();
    const std::string& mark = delimiter.str();
    if (mark.empty()) {  // nothing to split at: the text is its one piece
        if (!text.IsEmpty())
            parts.Add(text);
        return;
    }

    // One walk over the characters; a piece starts after each delimiter.
    std::size_t pieceStart = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (bytes.compare(pos, mark.size(), mark) == 0) {
            parts.Add(CString(bytes.substr(pieceStart, pos - pieceStart)));
            pos += mark.size();
            pieceStart = pos;
        } else {
            pos += cp950::CharLength(bytes.data(), pos, bytes.size());
        }
    }
    if (pieceStart < bytes.size())
        parts.Add(CString(bytes.substr(pieceStart)));
}

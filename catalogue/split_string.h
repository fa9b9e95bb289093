// The one text-splitting helper: catalogue fields ("|", ","), package URL
// lists (";") and URL paths ("/").
#pragma once

#include "collections.h"
#include "cstring.h"

#include <cstddef>
#include <string_view>

// Empties parts, then fills it with the pieces of text between occurrences
// of delimiter (an empty delimiter never matches). The delimiter only matches
// at character starts, so the trail byte of a Big5 character never splits.
// Adjacent delimiters give an empty piece; a trailing one adds none.
void SplitString(const CString& text, CStringArray& parts, const CString& delimiter);

// The same pieces one at a time, as views into the text (which must outlive
// the cursor), so that a long text never exists as all its pieces at once.
class CSplitCursor {
public:
    CSplitCursor(std::string_view text, std::string_view delimiter) : m_text(text), m_delimiter(delimiter) {}

    // The next piece; false, leaving `piece` as it was, when none is left.
    bool Next(std::string_view& piece);

private:
    std::string_view m_text;
    std::string_view m_delimiter;
    std::size_t m_pos = 0;
};

// The one text-splitting helper: catalogue fields ("|", ","), package URL
// lists (";") and URL paths ("/").
#pragma once

#include "collections.h"
#include "cstring.h"

// Empties parts, then fills it with the pieces of text between occurrences
// of delimiter (an empty delimiter never matches). The delimiter only matches
// at character starts, so the trail byte of a Big5 character never splits.
// Adjacent delimiters give an empty piece; a trailing one adds none.
void SplitString(const CString& text, CStringArray& parts, const CString& delimiter);

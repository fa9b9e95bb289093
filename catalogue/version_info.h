// One product description: a catalogue offer, the installed product, or the
// offer the user chose. A plain record, copied by value.
#pragma once

#include "cstring.h"

struct CVersionInfo {
    int m_nProductID = 0;
    CString m_strProduct;
    CString m_strVersion;
    CString m_strBuild;
    CString m_strPackageURLs;  // one or more URLs separated by ";"
    CString m_strExtra;
};

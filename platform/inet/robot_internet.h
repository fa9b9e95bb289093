// The internet library's catalogue client: one blocking HTTP GET.
#pragma once

#include "cstring.h"

class CRobotInternet {
public:
    // GETs url, following redirects. Non-zero when a 2xx answer's whole body
    // is in response. status receives the HTTP status (0 when none came) and
    // reason a short word on what happened.
    int httpGet(const CString& url, CString& response, int& status, CString& reason);

    // Connect, send and receive time-out of every later query; tests shorten
    // it so that a silent service is given up on quickly.
    static void SetTimeout(unsigned long milliseconds);
};

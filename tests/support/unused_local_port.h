// For tests of unreachable servers.
#pragma once

// A port on 127.0.0.1 where nothing listens (0 when none could be found).
int UnusedLocalPort();

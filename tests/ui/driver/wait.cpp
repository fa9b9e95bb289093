/*
 * Polls the condition every 20 ms until a GetTickCount64 deadline, testing it at least once even
 * with a zero timeout.
 */
#include "wait.h"

#include <windows.h>

namespace uidriver {

bool WaitUntil(const std::function<bool()>& condition, unsigned timeoutMs)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(20);
    }
}

}  // namespace uidriver

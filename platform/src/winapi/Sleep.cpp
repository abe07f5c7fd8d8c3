/*
 * Suspends the calling thread: zero milliseconds only yields its turn, and any other count blocks
 * for that long.
 */
#include <windows.h>

#include <chrono>
#include <thread>

namespace tovi::winapi {

void WINAPI Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace tovi::winapi

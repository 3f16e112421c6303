#include "MediumBase.h"

#include <chrono>
#include <thread>

void CMediumBase::WaitForInput(int timeoutMs)
{
    if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
}

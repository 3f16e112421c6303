/*
 * Passes register access on to CComm under names such as "D100", and packs text into register
 * words.
 */
#include "online/GPRSRegisters.h"

#include "comm/Comm.h"

#include <chrono>
#include <thread>

namespace {
std::string regName(uint16_t reg) { return "D" + std::to_string(reg); }
} // namespace

int CCommGPRSRegisters::ReadWords(uint16_t first, uint16_t count, std::vector<uint16_t>& words)
{
    // Sized before the call; the old contents are gone even when the read fails.
    words.assign(count, 0);
    return CComm::RdMultiWord(regName(first), count, &words, EXECUTE_WAIT, LEVEL_URGENT);
}

int CCommGPRSRegisters::WriteWords(uint16_t first, const std::vector<uint16_t>& words)
{
    // The library call takes a pointer to the words, so it gets a copy of the const vector.
    std::vector<uint16_t> copy = words;
    return CComm::WrtMultiWord(regName(first), static_cast<uint16_t>(copy.size()), &copy, EXECUTE_WAIT,
                               LEVEL_URGENT);
}

void CCommGPRSRegisters::Pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// "ABC" gives 0x4142 and 0x4300, an empty text no words. The casts to uint8_t keep bytes from 0x80
// up from being sign-extended into the high half.
std::vector<uint16_t> g_fPackTextWords(const std::string& bytes)
{
    std::vector<uint16_t> words;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        const auto high = static_cast<uint8_t>(bytes[i]);
        const auto low = i + 1 < bytes.size() ? static_cast<uint8_t>(bytes[i + 1]) : uint8_t{0};
        words.push_back(static_cast<uint16_t>((high << 8) | low));
    }
    return words;
}

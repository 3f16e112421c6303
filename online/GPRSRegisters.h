#pragma once
// The configuration registers ("D<n>") of a GPRS/SMS module as the
// communication library reaches them over its Modbus link, waiting for each
// result. Both calls answer 1 on success.

#include <cstdint>
#include <string>
#include <vector>

class IGPRSRegisters {
public:
    virtual ~IGPRSRegisters() = default;
    virtual int ReadWords(uint16_t first, uint16_t count, std::vector<uint16_t>& words) = 0;
    virtual int WriteWords(uint16_t first, const std::vector<uint16_t>& words) = 0;
    virtual void Pause(int milliseconds) = 0;
};

// Through the CComm facade (RdMultiWord/WrtMultiWord, execute mode 1, level 0).
class CCommGPRSRegisters : public IGPRSRegisters {
public:
    int ReadWords(uint16_t first, uint16_t count, std::vector<uint16_t>& words) override;
    int WriteWords(uint16_t first, const std::vector<uint16_t>& words) override;
    void Pause(int milliseconds) override;
};

// Two bytes per word, the first in the high half; an odd last byte with 0 below it.
std::vector<uint16_t> g_fPackTextWords(const std::string& bytes);

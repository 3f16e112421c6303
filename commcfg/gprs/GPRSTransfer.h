#pragma once
// The register transfers between a GPRS configuration record and the GPRS/SMS
// module: the password step at D309, the full write (every parameter in the
// module's order, D308 last) and the full read. The first failing register
// operation of a transfer makes every later one fail without traffic; the
// transfer still runs its steps through and the caller reports it once.

#include "commcfg/gprs/GPRSConfigData.h"
#include "online/GPRSRegisters.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CGPRSTransfer {
public:
    CGPRSTransfer(IGPRSRegisters& registers, CGPRSConfigData& data, std::string& currentPassword);

    // Called with the new step count after every successful operation that shows progress.
    std::function<void(int)> onStep;

    // The current module password into D309 in one request (no step, no failure count).
    bool SendConfigPassword();
    // The full write and read; the counts start at 0.
    void Download();
    void Upload();
    // One word or double word into the item's value (the communication settings step).
    bool ReadWord(structGPRSParam& item, bool withStep);

    int Steps() const { return m_nSteps; }
    int Failures() const { return m_nFailures; }
    void ResetCounts() { m_nSteps = 0; m_nFailures = 0; }

private:
    bool read(uint16_t first, uint16_t count, std::vector<uint16_t>& words);
    bool write(uint16_t first, const std::vector<uint16_t>& words, bool showStep = true);
    void step(bool showStep = true);
    bool fail();

    bool writeWord(const structGPRSParam& item);
    bool writeDWord(const structGPRSParam& item);
    bool writeText(const structGPRSParam& item);
    bool writeLength(const structGPRSParam& item);
    bool writePassword(const structGPRSParam& item, bool makeCurrent);
    bool writeWideText(const structGPRSParam& item);
    bool writeWideLength(const structGPRSParam& item);
    bool readText(structGPRSParam& item);
    bool readPassword(structGPRSParam& item);
    bool readWideText(structGPRSParam& item);
    void downloadSMS();
    void uploadSMS();

    IGPRSRegisters& m_registers;
    CGPRSConfigData& m_data;
    std::string& m_strCurrentPassword;
    int m_nSteps = 0;
    int m_nFailures = 0;
};

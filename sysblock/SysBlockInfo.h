#pragma once
// structSysBlockInfo: the PLC's system block as the property sheet edits it,
// its parts in the record's order. Every part starts with its 16-bit type
// word (the PLC's record number), which no page changes.
//
// Two byte forms:
// - the record form (g_fSerialiseSysBlockInfo): every part in order, every
//   multi-byte field least significant byte first, exactly the layout of the
//   fields below;
// - the PLC's form (SysBlockRecords.h): one record per part, the same
//   16-bit words most significant byte first, as the image carries them.

#include "model/SerialPortSetting.h"
#include "model/ExpansionModulesMap.h"
#include "model/SysBlockLayout.h"
#include "platform/ByteStream.h"

#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

// The parts; a part of the PLC's block is one of its records and bears its
// type word (model/SysBlockLayout.h, which also tells each one's size).
enum EnumSysBlockPart : uint16_t {
    SBPART_SAVEAREA = SBREC_SAVEAREA,
    SBPART_OUTSTATE = SBREC_OUTSTATE,
    SBPART_WATCHDOG = SBREC_WATCHDOG,
    SBPART_CONSTSCAN = SBREC_CONSTSCAN,
    SBPART_POWERLOSS = SBREC_POWERLOSS,
    SBPART_INPUTFILTER = SBREC_INPUTFILTER,
    SBPART_ADVANCED = SBREC_ADVANCED,
    SBPART_RUNINPUT = SBREC_RUNINPUT,
    SBPART_PORT0 = SBREC_PORT0,
    SBPART_PORT1 = SBREC_PORT1,
    SBPART_INTPRIORITY = SBREC_INTPRIORITY,
    SBPART_PORT2 = SBREC_PORT2,
    // Not a PLC record: the special-module map, which the project keeps as
    // its own record (SysBlockRecords.h), outside the image.
    SBPART_SPECMODULES = 0x100,
    // Not PLC records either: the terminal blocks of the QXNW series, kept
    // as the project's own records (no PLC record of them is known here).
    SBPART_TERMINALIN = 0x101,
    SBPART_TERMINALOUT = 0x102,
};

// Retention ranges: first element and count of group 1 and group 2 of
// M, S, C, T and D, in that order (index = 4 × class + 2 × group + field).
struct structSaveArea {
    uint16_t wHead = SBPART_SAVEAREA;
    int16_t nValues[20] = {};
};

// Outputs at STOP: mode 0 freeze, 1 all off, 2 marked outputs on. Output
// word k (0-7) holds row 2k in its high byte and row 2k+1 in its low byte;
// output 8 × row + column is bit 7 - column of its row.
struct structOutputState {
    uint16_t wHead = SBPART_OUTSTATE;
    int16_t nMode = 1;
    uint16_t wOutputs[8] = {};
};

// Watchdog, constant scan and power-loss detection time, in ms.
struct structTimeItem {
    uint16_t wHead = 0;
    uint16_t wValue = 0;
};

struct structInputFilter {
    uint16_t wHead = SBPART_INPUTFILTER;
    uint8_t byReserved1 = 0;
    uint8_t byGroup1 = 0; // ms
    uint8_t byReserved2 = 0;
    uint8_t byGroup2 = 0; // ms
};

// Bit k set: entry k of the model's RUN input list; 0 = no RUN input.
struct structRunInput {
    uint16_t wHead = SBPART_RUNINPUT;
    uint16_t wMask = 0;
};

// Switch bits: 0 no-battery mode, 2 element values kept STOP->RUN, 3 data
// block valid, 4 formatting forbidden; the second byte is always 0.
struct structAdvancedSwitch {
    uint16_t wHead = SBPART_ADVANCED;
    uint8_t bySwitch = 0;
    uint8_t bySecond = 0;
};

// Interrupt priorities by event number: 1 high, 0 low. The list keeps its
// length: pages write elements of it. In the PLC's form the count word is
// followed by the bytes in order, padded to a whole word.
struct structIntPriority {
    uint16_t wHead = SBPART_INTPRIORITY;
    std::vector<uint8_t> byList = std::vector<uint8_t>(40, 0);
};

// The terminal blocks of the QXNW series, in words: the head word (kept as
// stored), the type word of every terminal (16 inputs X0-X17, 22 outputs
// Y0-Y25) and, for the inputs, the filter time of every terminal, then its
// sample count.
constexpr int k_nTerminalInputs = 16;
constexpr int k_nTerminalOutputs = 22;
constexpr size_t g_fTerminalBlockWords(bool input)
{
    return input ? 1 + 3 * k_nTerminalInputs : 1 + k_nTerminalOutputs;
}
// A fresh project's block: head word 0, every terminal of the first logic
// kind (0x01: an input on the low side, an output on the high side), input
// filter time 8 and sample count 8.
std::vector<uint16_t> g_fDefaultTerminalBlock(bool input);

struct structTerminalBlock {
    std::vector<uint16_t> wWords;
    // Why the project's record could not be read (the words are then the
    // defaults); empty otherwise. Not part of the block's value.
    std::string strError;
    bool operator==(const structTerminalBlock& other) const { return wWords == other.wWords; }
};

// The factory values of the shipped models' definitions.
struct structSysBlockInfo {
    structSaveArea SaveArea;
    structOutputState OutState;
    structTimeItem Watchdog{SBPART_WATCHDOG, 200};
    structTimeItem ConstScan{SBPART_CONSTSCAN, 0};
    structTimeItem PowerLoss{SBPART_POWERLOSS, 20};
    structInputFilter InputFilter;
    structRunInput RunInput;
    structAdvancedSwitch Advanced;
    structIntPriority IntPriority;
    // The serial ports. The PLC reads one record per port (parts 9, 10 and
    // 16: the record of the port's protocol, its time-out in 16 bits); the
    // project keeps them all (g_fCommPortsBytes).
    structCommPorts Ports;
    // Special modules by address; the built-in analog module sits at 16.
    CSpecModalsMap SpecModals;
    // What reading an earlier project's map changed that the user must
    // know: the channels closed because their sensor is gone, one line
    // each; empty otherwise. Not part of the block's value.
    std::vector<std::string> ModuleModesClosed;
    // The QXNW terminal blocks (SBPART_TERMINALIN, SBPART_TERMINALOUT).
    structTerminalBlock TerminalIn{g_fDefaultTerminalBlock(true), {}};
    structTerminalBlock TerminalOut{g_fDefaultTerminalBlock(false), {}};

    bool operator==(const structSysBlockInfo& other) const;
};

// The parts in record order (the PLC's records; the special-module map is
// not one of them).
constexpr EnumSysBlockPart k_sysBlockParts[] = {
    SBPART_SAVEAREA, SBPART_OUTSTATE, SBPART_WATCHDOG, SBPART_CONSTSCAN, SBPART_POWERLOSS,   SBPART_INPUTFILTER,
    SBPART_RUNINPUT, SBPART_ADVANCED, SBPART_PORT0,    SBPART_PORT1,     SBPART_INTPRIORITY, SBPART_PORT2};

// The CPU port of a port part (-1 for another part).
int g_fPortOfPart(EnumSysBlockPart part);

// One part in the record form (type word included); "" for an unknown part.
std::string g_fSysBlockPartBytes(const structSysBlockInfo& info, EnumSysBlockPart part);
// Reads one part from its record form; false (the part unchanged) when the
// bytes are not that part: wrong length or another type word.
bool g_fReadSysBlockPart(std::string_view bytes, EnumSysBlockPart part, structSysBlockInfo& info);
// Length of a part in bytes, by the record layout (0 for a part that is no
// PLC record). The interrupt priorities' length is told by their count
// word: `bytes` starts at the part (0 when it is cut short).
size_t g_fSysBlockPartSize(EnumSysBlockPart part, std::string_view bytes = {});

// The whole record form, parts in record order.
std::string g_fSerialiseSysBlockInfo(const structSysBlockInfo& info);
// False, with a reason and `info` unchanged, for bytes that are not a whole record.
bool g_fParseSysBlockInfo(std::string_view bytes, structSysBlockInfo& info, std::string* error = nullptr);

// A terminal block as the project keeps it: its words in order, most
// significant byte first; and back. False (`words` unchanged, the reason in
// `error`) for bytes that are not a whole block of that page.
std::string g_fTerminalBlockBytes(const std::vector<uint16_t>& words);
bool g_fReadTerminalBlock(std::string_view bytes, bool input, std::vector<uint16_t>& words,
                          std::string* error = nullptr);

// Every port's protocol and all four records of each, as the project keeps
// them: a layout word (1), then ports 0 and 1 (two 32-bit protocols, eight
// records), then port 2 (its protocol, four records); a record is its tag,
// format word, station, 32-bit time-out and five words, low byte first.
std::string g_fCommPortsBytes(const structCommPorts& ports);
// False, `ports` unchanged, for bytes of another length or layout.
bool g_fReadCommPorts(std::string_view bytes, structCommPorts& ports);

// One settings record as the project keeps it (20 bytes, low byte first).
void g_fPutSerialPortSetting(platform::CByteWriter& w, const structSerialPortSetting& setting);
structSerialPortSetting g_fGetSerialPortSetting(platform::CByteReader& r);

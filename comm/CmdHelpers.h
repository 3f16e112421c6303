#pragma once
// Small steps that the command objects share: the choice of a code by
// protocol version, one frame-protocol exchange, taking the reply frames,
// texts and numbers on the wire.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CVirtualCmd;

namespace cmdutil {

// v1 with protocol version 1, v2 with version 2, 0 with any other.
int32_t PickCode(int32_t v1, int32_t v2);
// The same for the Modbus master's functions and sub-commands: `other`
// (109 for long reads and writes, 153 for private requests) with any other version.
uint8_t PickModbus(uint8_t v1, uint8_t v2, uint8_t other);
// Function codes of the long writes and long reads by protocol version.
uint8_t LongWriteFunction();
uint8_t LongReadFunction();
// One exchange over the bound frame protocol (a reply is awaited). data
// null: no data. The protocol's result, or 0 when no protocol is bound.
int Exchange(CVirtualCmd& command, int32_t code, const std::vector<uint8_t>* data, int type);
// The data of the received frames in arrival order; the reply buffer is emptied.
std::vector<std::vector<uint8_t>> TakeReplies(CVirtualCmd& command);
// A text as the PLC reads it (GBK bytes); false when a character has no GBK form.
bool WireText(const std::string& text, std::vector<uint8_t>& out);
// A 16-bit number, high byte first, at `at`; bytes past the end count as 0.
uint16_t Big16(const std::vector<uint8_t>& data, size_t at);
void PutBig16(std::vector<uint8_t>& out, uint16_t value);

} // namespace cmdutil

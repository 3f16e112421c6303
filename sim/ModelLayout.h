#pragma once
// The engine keeps two model facts apart: the code the simulated PLC reports
// (SD0, the first word of its information record: the model library's
// product code, by which the programming tool recognises the model) and the
// layout code that chooses the engine's own tables (the built-in default
// blocks, the system-block records, the data-block form, the retained
// ranges and the system registers cleared at start). The engine knows the
// layouts of the codes 10, 20, 110 and 201; any other code runs with the
// layout of its model's series, and with that of code 10 when the series is
// not one of the known ones.

#include <cstdint>
#include <string>

namespace sim {

// True for the codes whose layouts the engine has.
bool g_fIsLayoutCode(int code);

// The layout code for a model that reports `reportedCode`; `model` is the
// model name the host gave ("QX310KE", "QX320..."), used for the series.
uint16_t g_fLayoutCode(int reportedCode, const std::string& model);

} // namespace sim

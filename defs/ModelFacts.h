#pragma once
// Facts of a model that its hardware definition states and the hardware
// reader has no query of its own for, read through the reader's node
// queries: the number of the model's series and the analog channels on its
// main module. Parts of the system that differ by model ask these instead of
// going by the model's name.

#include <cstdint>

class IHWLexer;

namespace defs {

// The number of the model's series ("SeriesCode": 10 for QX310, 110 for
// QX308, 201 for QX320), which chooses the tables the simulated PLC runs
// with. False, `code` untouched, when the definition states none or no
// number from 1 to 65535.
bool g_fReadSeriesCode(IHWLexer& hardware, int& code);

// The special module that stands for the analog channels on the main
// module (its definition among the model's special modules).
inline constexpr const char* k_strBuiltInAnalogModule = "KE-Inner";

// The analog channels on the main module ("BuiltInAnalog"): the record of
// the special module k_strBuiltInAnalogModule holds the inputs first, then
// the outputs, then the temperature inputs.
struct structBuiltInAnalog {
    unsigned nInputs = 0;
    unsigned nOutputs = 0;
    unsigned nTemperatures = 0;
    bool bThermocouples = false; // the temperature sensors; otherwise resistance thermometers
};

// The model's built-in analog channels. False, `analog` untouched, when the
// definition states none, or states a count that is not a number from 0 to
// 255 or a sensor other than "resistance" and "thermocouple".
bool g_fReadBuiltInAnalog(IHWLexer& hardware, structBuiltInAnalog& analog);

} // namespace defs

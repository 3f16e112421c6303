/*
 * Reads a model's series code and built-in analog channels from its hardware definition, accepting
 * only plain digits within fixed limits. Both readers return false and leave the caller's output
 * alone when a value is missing or out of range.
 */
#include "ModelFacts.h"

#include "HWLexer.h"

#include <string>

namespace defs {

namespace {

// A decimal number of at most `digits` digits at the path; false otherwise.
bool ReadNumber(IHWLexer& hardware, const char* path, size_t digits, unsigned& value)
{
    std::string text;
    // The digit limit comes before std::stoul, which would throw on a number too large for it.
    // Signs, spaces and an empty text are refused, while leading zeros pass: "007" gives 7.
    if (!hardware.GetNodeTextByName(path, text) || text.empty() || text.size() > digits ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = static_cast<unsigned>(std::stoul(text));
    return true;
}

} // namespace

bool g_fReadSeriesCode(IHWLexer& hardware, int& code)
{
    unsigned value = 0;
    // Five digits still allow 65536 to 99999, hence the second limit.
    if (!ReadNumber(hardware, "//HARDWAREDEF/SeriesCode", 5, value) || value == 0 || value > 0xFFFF)
        return false;
    code = static_cast<int>(value);
    return true;
}

bool g_fReadBuiltInAnalog(IHWLexer& hardware, structBuiltInAnalog& analog)
{
    // Filled first and copied at the end, so analog is never half updated.
    structBuiltInAnalog read;
    unsigned inputs = 0, outputs = 0, temperatures = 0;
    if (!ReadNumber(hardware, "//HARDWAREDEF/BuiltInAnalog/InputChannels", 3, inputs) || inputs > 255 ||
        !ReadNumber(hardware, "//HARDWAREDEF/BuiltInAnalog/OutputChannels", 3, outputs) || outputs > 255 ||
        !ReadNumber(hardware, "//HARDWAREDEF/BuiltInAnalog/TemperatureChannels", 3, temperatures) ||
        temperatures > 255)
        return false;
    std::string sensor;
    if (!hardware.GetNodeTextByName("//HARDWAREDEF/BuiltInAnalog/TemperatureSensor", sensor) ||
        (sensor != "resistance" && sensor != "thermocouple"))
        return false;
    read.nInputs = inputs;
    read.nOutputs = outputs;
    read.nTemperatures = temperatures;
    read.bThermocouples = sensor == "thermocouple";
    analog = read;
    return true;
}

} // namespace defs

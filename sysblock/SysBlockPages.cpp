#include "sysblock/SysBlockPages.h"

#include "defs/ModelFacts.h"
#include "model/ModCharacter.h"

namespace {

// Whether the model's system block holds the built-in analog module.
bool HasBuiltInAnalog(IHWLexer* hardware)
{
    defs::structBuiltInAnalog analog;
    return hardware && defs::g_fReadBuiltInAnalog(*hardware, analog);
}

} // namespace

std::vector<unsigned> g_fSystemBlockPages(const structModCharacter& f, IHWLexer* hardware)
{
    std::vector<unsigned> pages;
    auto add = [&pages](bool shown, unsigned id) {
        if (shown)
            pages.push_back(id);
    };
    add(f.SupportsaveArea != 0, 63348);       // retention ranges
    add(true, 63349);                         // output table
    add(true, 63351);                         // set time
    add(f.SupportinputFilter != 0, 63350);    // input filter
    add(f.SupportinputPoint != 0, 63352);     // input points
    add(f.SupportadvanceSetting != 0, 63353); // advanced settings
    add(true, 63354);                         // communication ports
    add(f.SpecModSupport != 0, 63356);        // special modules
    add(f.SupportMODLINK != 0, 63381);        // Modbus link instructions
    add(f.IntPriSupport != 0, 63355);         // interrupt priorities
    add(f.CommModalSupport != 0, 63357);      // communication modules
    add(f.MDIConfigSupport != 0, 63358);      // inverters
    add(static_cast<int16_t>(f.NumberOfCanPort) > 0, 63365); // CAN ports (a signed count)
    add(f.SerialQXNW != 0, 63400);            // input terminals
    add(f.SerialQXNW != 0, 63401);            // output terminals
    add(HasBuiltInAnalog(hardware), 63462);
    return pages;
}

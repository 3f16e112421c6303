/*
 * Looks a run-error code up in one of two sources and hands over its text only when one was found.
 */
#include "online/RunErrorText.h"

#include "defs/HWLexer.h"
#include "model/StringTable.h"
#include "sim/RunErrorTexts.h"

bool g_fRunErrorDescription(IHWLexer* hardware, bool simulated, int code, std::string& text)
{
    if (simulated) {
        const char* own = sim::g_fRunErrorText(code, g_fIsChineseUI());
        if (!own) return false;
        text = own;
        return true;
    }
    // The lookup fills locals, so a failed or empty result leaves the caller's text as it was.
    std::string desc, level;
    if (!hardware || !hardware->GetRunErrorInfo(code, desc, level) || desc.empty()) return false;
    text = desc;
    return true;
}

#include "ThreadLanguage.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace defs {

namespace {

thread_local unsigned short t_nLangId = 0;

unsigned short ProcessDefaultLangID()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return std::strncmp(value, "zh", 2) == 0 ? k_nLangIdChinese : k_nLangIdEnglish;
    }
    return k_nLangIdEnglish;
}

} // namespace

void g_fSetThreadLangID(unsigned short langId)
{
    t_nLangId = langId;
}

unsigned short g_fGetThreadLangID()
{
    return t_nLangId != 0 ? t_nLangId : ProcessDefaultLangID();
}

bool g_fIsChineseLangID(unsigned short langId)
{
    return (langId & 0x3FF) == 0x04;
}

} // namespace defs

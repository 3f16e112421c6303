// A language library for the tests: English, German and Chinese (Taiwan) texts.
#include "app/LanguageLibrary.h"

namespace {
const uint32_t k_translations[] = {
    (1252u << 16) | 1033u, // English, code page 1252
    (1252u << 16) | 1031u, // German
    (950u << 16) | 1028u,  // Chinese (Taiwan), code page 950
};
const structLanguageVersion k_version = {sizeof(structLanguageVersion), 3, k_translations};
} // namespace

extern "C" __attribute__((visibility("default"))) const structLanguageVersion* GetLanguageVersion()
{
    return &k_version;
}

extern "C" __attribute__((visibility("default"))) const char* GetLanguageStringTable(uint32_t langId)
{
    switch (langId) {
    case 1033: return "101\tStandard\n128\tTarvik\n63024\tProject\n63108\tArial\n";
    case 1031: return "101\tStandard\n128\tTarvik\n63024\tProjekt\n";
    default: return nullptr;
    }
}

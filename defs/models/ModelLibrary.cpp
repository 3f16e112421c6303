// A model library: hands out the identification text and the definition XML
// of one PLC model. The same source is built once per model; the build gives
// the product code (TARVIK_PRODUCT_CODE) and the texts, embedded in two
// resource tables, one per language (model_text_en, model_text_cn).

#include "defs/ThreadLanguage.h"
#include "defs/models/TextStore.h"

#include <string_view>

#ifndef TARVIK_PRODUCT_CODE
#error "TARVIK_PRODUCT_CODE must name the model's product code"
#endif

#define TARVIK_MODEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace model_text_en { std::string_view FindResource(int id); }
namespace model_text_cn { std::string_view FindResource(int id); }

namespace {

constexpr int k_nModuleIdentifier = 11000;
constexpr int k_nHardwareConfig = 11001;
constexpr int k_nInstructionDescribe = 11002;
constexpr int k_nSpecModules = 11003;

defs::CTextStore s_store;

// The resource in the calling thread's language; the other language's
// version when this one has none; null when neither has it.
const char* FetchResource(int id)
{
    bool chinese = defs::g_fIsChineseLangID(defs::g_fGetThreadLangID());
    std::string_view first = chinese ? model_text_cn::FindResource(id) : model_text_en::FindResource(id);
    if (first.data() == nullptr)
        first = chinese ? model_text_en::FindResource(id) : model_text_cn::FindResource(id);
    if (first.data() == nullptr)
        return nullptr;
    return s_store.Keep(first);
}

} // namespace

TARVIK_MODEL_EXPORT const char* GetProduct(int* productCode)
{
    if (productCode)
        *productCode = TARVIK_PRODUCT_CODE;
    return FetchResource(k_nModuleIdentifier);
}

TARVIK_MODEL_EXPORT const char* GethardXML()
{
    return FetchResource(k_nHardwareConfig);
}

TARVIK_MODEL_EXPORT const char* GetInstXML()
{
    return FetchResource(k_nInstructionDescribe);
}

TARVIK_MODEL_EXPORT const char* GetSpecXML()
{
    return FetchResource(k_nSpecModules);
}

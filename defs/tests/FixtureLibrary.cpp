// Libraries that look more or less like model libraries, for the discovery
// and factory tests. The build picks the exports with FIXTURE_* switches.

#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

#if defined(FIXTURE_DEVICE_LIBRARY)
#include <string_view>

namespace fixture_text { std::string_view FindResource(int id); }

// A communication-linked device library: its device catalogue, nothing else.
FIXTURE_EXPORT const char* ReadMDIInfo()
{
    std::string_view text = fixture_text::FindResource(1);
    return text.data();
}
#elif defined(FIXTURE_NOT_A_MODEL)
FIXTURE_EXPORT int NotAModelLibrary()
{
    return 42;
}
#else
FIXTURE_EXPORT const char* GetProduct(int* productCode)
{
    if (productCode)
        *productCode = FIXTURE_PRODUCT_CODE;
    return FIXTURE_IDENTIFIER;
}
#endif

#if defined(FIXTURE_WITH_HARDWARE)
FIXTURE_EXPORT const char* GethardXML()
{
    return "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
           "<HARDWAREDEF><ModuleName>FIXTURE</ModuleName></HARDWAREDEF>\n";
}
#endif

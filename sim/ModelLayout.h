#pragma once
// The engine keeps two model facts apart: the code the simulated PLC reports
// (SD0, the first word of its information record: the model library's
// product code, by which the programming tool recognises the model) and the
// layout code that chooses the engine's own tables (the built-in default
// blocks, the system-block records, the data-block form, the retained
// ranges and the system registers cleared at start). The engine knows the
// layouts of the codes 10, 20, 110 and 201. A model runs with the layout of
// its series, the number its hardware definition states ("SeriesCode"),
// whatever code it reports: a product code may equal another series'
// number (QX310KAN reports 110 and is of the series 10). A definition that
// states no series the engine knows leaves the layout to the reported code
// when that is one the engine knows, and to code 10 otherwise.
//
// Whether the engine runs a model's images at all is decided here too, so
// that the programming tool can say so before it starts a simulator: the
// engine reads programs most significant byte first, and the data block in
// the form of its layout (the bitmap form, format 2, for the layouts 10, 110
// and 201; address/value pairs for 20). Header only: the tool does not link
// the engine.

#include <cstdint>

namespace sim {

inline constexpr uint16_t k_nDefaultLayout = 10;

// True for the codes whose layouts the engine has.
inline bool g_fIsLayoutCode(int code)
{
    return code == 10 || code == 20 || code == 110 || code == 201;
}

// The layout code for a model that reports `reportedCode` and whose
// definition states the series `seriesCode` (0 when it states none).
inline uint16_t g_fLayoutCode(int reportedCode, int seriesCode)
{
    if (g_fIsLayoutCode(seriesCode))
        return static_cast<uint16_t>(seriesCode);
    if (g_fIsLayoutCode(reportedCode))
        return static_cast<uint16_t>(reportedCode);
    return k_nDefaultLayout;
}

// Why the engine cannot run the images of a model, or IMAGE_RUNS.
enum EnumImageRefusal {
    IMAGE_RUNS = 0,
    IMAGE_BYTE_ORDER = 1,       // multi-byte values least significant byte first
    IMAGE_DATA_BLOCK_FORM = 2,  // a data-block form the model's layout does not read
};

// The model's product code and series (as for g_fLayoutCode) and the image
// format its hardware definition states (its feature record's `Reverse` and
// `DBCompress`).
inline EnumImageRefusal g_fImageRefusal(int productCode, int seriesCode, bool mostSignificantFirst,
                                        bool bitmapDataBlock)
{
    if (!mostSignificantFirst)
        return IMAGE_BYTE_ORDER;
    const bool pairsLayout = g_fLayoutCode(productCode, seriesCode) == 20;
    if (bitmapDataBlock == pairsLayout)
        return IMAGE_DATA_BLOCK_FORM;
    return IMAGE_RUNS;
}

} // namespace sim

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
//
// Whether the engine runs a model's images at all is decided here too, so
// that the programming tool can say so before it starts a simulator: the
// engine reads programs most significant byte first, and the data block in
// the form of its layout (the bitmap form, format 2, for the layouts 10, 110
// and 201; address/value pairs for 20). Header only: the tool does not link
// the engine.

#include <cstdint>
#include <string>

namespace sim {

namespace layout_detail {

struct structSeriesLayout {
    const char* prefix; // model names of the series start with it (ASCII case ignored)
    uint16_t layout;
};

// The series' own numbers: the controllers of a series share one layout.
inline constexpr structSeriesLayout k_series[] = {{"QX320", 201}, {"QX308", 110}, {"QX310", 10}};

inline constexpr uint16_t k_nDefaultLayout = 10;

inline bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size())
            return false;
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace layout_detail

// True for the codes whose layouts the engine has.
inline bool g_fIsLayoutCode(int code)
{
    return code == 10 || code == 20 || code == 110 || code == 201;
}

// The layout code for a model that reports `reportedCode`; `model` is the
// model name the host gave ("QX310KE", "QX320..."), used for the series.
inline uint16_t g_fLayoutCode(int reportedCode, const std::string& model)
{
    if (g_fIsLayoutCode(reportedCode))
        return static_cast<uint16_t>(reportedCode);
    for (const layout_detail::structSeriesLayout& series : layout_detail::k_series)
        if (layout_detail::StartsWithNoCase(model, series.prefix))
            return series.layout;
    return layout_detail::k_nDefaultLayout;
}

// Why the engine cannot run the images of a model, or IMAGE_RUNS.
enum EnumImageRefusal {
    IMAGE_RUNS = 0,
    IMAGE_BYTE_ORDER = 1,       // multi-byte values least significant byte first
    IMAGE_DATA_BLOCK_FORM = 2,  // a data-block form the model's layout does not read
};

// The model's product code and module name (as for g_fLayoutCode) and the
// image format its hardware definition states (its feature record's
// `Reverse` and `DBCompress`).
inline EnumImageRefusal g_fImageRefusal(int productCode, const std::string& model, bool mostSignificantFirst,
                                        bool bitmapDataBlock)
{
    if (!mostSignificantFirst)
        return IMAGE_BYTE_ORDER;
    const bool pairsLayout = g_fLayoutCode(productCode, model) == 20;
    if (bitmapDataBlock == pairsLayout)
        return IMAGE_DATA_BLOCK_FORM;
    return IMAGE_RUNS;
}

} // namespace sim

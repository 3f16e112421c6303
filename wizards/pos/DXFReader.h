#pragma once
// CDXFReader: the lines, arcs and lightweight polylines of an ASCII drawing
// file's ENTITIES section as positioning segments (keyed 0, 1, 2 … in the
// order the entities appear). A drawing is outside input: it is read as
// group-code/value pairs, its size is bounded, a damaged pair or a coordinate
// or polyline flags value beyond 32 bits ("inf" and "nan" included) refuses
// the whole file with a reason, and nothing else of it
// (layers, texts, other entities) is looked at.
//
// Coordinates are taken half up to whole units; arc end points are computed
// from the exact angles. A polyline vertex's bulge makes its edge an arc
// (counter-clockwise for a positive bulge, clockwise for a negative one).

#include "wizards/guide/GuideRecords.h"

#include <memory>
#include <string>
#include <string_view>

class CDXFReader {
public:
    static constexpr unsigned long long k_nMaxFileBytes = 64ull << 20;

    // The drawing's segments; null when the file cannot be read or is damaged
    // (the reason in LastError()).
    std::unique_ptr<structPOSGuideData> ReadFile(const std::string& path);
    std::unique_ptr<structPOSGuideData> ReadText(std::string_view text);
    const std::string& LastError() const { return m_strError; }

private:
    std::string m_strError;
};

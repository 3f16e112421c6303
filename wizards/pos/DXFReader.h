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
// (counter-clockwise for a positive bulge, clockwise for a negative one); a
// closed polyline of two bulged vertices is the full circle it draws. An arc
// or polyline drawn seen from below (extrusion towards -Z, as a mirrored
// drawing holds it) is turned into the plane's own view.
//
// A segment that is shorter than one unit once its ends are taken to whole
// units is left out: as a line it would move nothing, as an arc it would be
// run as the whole circle. An arc that falls short of a whole turn by less
// than the drawing's precision is the whole circle, and stays. The segments' ends as the drawing gives them, and
// the drawing's own precision, are kept in Geometry(): whether two pieces meet
// is a question of the drawing, not of its rounded points.
//
// What the reading leaves out is kept in Report(): the kinds of entity the
// import does not take (circles, ellipses, splines, block references …) with
// their counts, the segments shorter than one unit, and whether the file
// breaks off before its end.

#include "wizards/guide/GuideRecords.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

// What a drawing held beyond the segments read from it.
struct structDXFReport {
    std::map<std::string, int> mapSkipped; // entity kind (as the file names it) → how many
    int nShortLines = 0;                   // lines shorter than one unit in whole units, left out
    // Arcs left out whose start fell on their end in whole units (or, for a
    // whole circle, on its centre).
    int nPointArcs = 0;
    bool bTruncated = false;               // the file ends before its end-of-file mark
    int nLastLine = 0;                     // the last line read
    bool Empty() const { return mapSkipped.empty() && nShortLines == 0 && nPointArcs == 0 && !bTruncated; }
};

// The pieces the report left out for being too short for whole units, in the
// UI language: the lines and the arcs apart, one line each ("" for none).
std::string g_fShortPiecesText(const structDXFReport& report);

// A segment's ends as the drawing gives them, before they are taken to whole units.
struct structDXFEnds {
    double fStartX = 0, fStartY = 0, fEndX = 0, fEndY = 0;
};

// The drawing's own coordinates of the segments read, for the import to judge
// where its pieces meet.
struct structDXFGeometry {
    std::map<int, structDXFEnds> mapEnds;         // by the record's key
    // Two points closer than this are one point of the drawing: half a unit
    // of the last decimal place the drawing keeps (its header's $LUPREC).
    double fTolerance = 0.5e-4; // a drawing that names none keeps 4 places
    bool Meet(double ax, double ay, double bx, double by) const;
};

class CDXFReader {
public:
    static constexpr unsigned long long k_nMaxFileBytes = 64ull << 20;

    // The drawing's segments; null when the file cannot be read or is damaged
    // (the reason in LastError()).
    std::unique_ptr<structPOSGuideData> ReadFile(const std::string& path);
    std::unique_ptr<structPOSGuideData> ReadText(std::string_view text);
    const std::string& LastError() const { return m_strError; }
    const structDXFReport& Report() const { return m_report; }
    const structDXFGeometry& Geometry() const { return m_geometry; }
    // The report in the UI language: one line per finding, "" when there is none.
    std::string ReportText() const;

private:
    std::string m_strError;
    structDXFReport m_report;
    structDXFGeometry m_geometry;
};

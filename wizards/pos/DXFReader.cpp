#include "wizards/pos/DXFReader.h"

#include "wizards/pos/POSStrings.h"

#include "platform/AtomicFile.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr int k_nDamagedDrawing = 10100;   // "第%d行：图形文件已损坏（此处应为组码）"
constexpr int k_nSkippedEntities = 10101;  // the kinds of entity not imported
constexpr int k_nTruncatedDrawing = 10102; // the file breaks off
constexpr int k_nBinaryDrawing = 10103;    // a binary drawing file
constexpr int k_nShortLines = 10110;       // lines shorter than one unit, left out
constexpr int k_nPointArcs = 10112;        // arcs whose start became their end (or centre), left out
constexpr int k_nMaxPrecision = 8;         // decimal places a drawing may keep ($LUPREC)
constexpr double k_fDegree = 3.14159265358979323846 / 180.0;

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A value that is no number counts as 0.
double number(std::string_view s)
{
    double v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    return error == std::errc() && end == s.data() + s.size() ? v : 0.0;
}

struct structPoint {
    double x = 0, y = 0;
};

// The group-code/value pairs of a drawing.
class CPairReader {
public:
    explicit CPairReader(std::string_view text) : m_text(text)
    {
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_text.remove_prefix(3);
    }
    // False at the end; a code line that is no integer sets damaged, a code
    // without its value line (the file broke off) sets cut.
    bool Next(int& code, std::string_view& value)
    {
        std::string_view codeLine;
        if (!line(codeLine)) return false;
        const auto [end, error] = std::from_chars(codeLine.data(), codeLine.data() + codeLine.size(), code);
        if (error != std::errc() || end != codeLine.data() + codeLine.size()) {
            m_bDamaged = true;
            return false;
        }
        if (!line(value)) {
            m_bCut = true;
            return false;
        }
        return true;
    }
    bool Damaged() const { return m_bDamaged; }
    bool Cut() const { return m_bCut; }
    size_t LineNumber() const { return m_nLine; }

private:
    bool line(std::string_view& out)
    {
        if (m_at >= m_text.size()) return false;
        size_t end = m_text.find('\n', m_at);
        if (end == std::string_view::npos) end = m_text.size();
        out = trim(m_text.substr(m_at, end - m_at));
        m_at = end + 1;
        ++m_nLine;
        return true;
    }
    std::string_view m_text;
    size_t m_at = 0;
    size_t m_nLine = 0;
    bool m_bDamaged = false;
    bool m_bCut = false;
};

// One entity being read.
struct structEntity {
    std::string kind;
    std::optional<double> values[100];  // by group code 0..99 (last value)
    std::vector<structPoint> vertices;
    std::vector<double> bulges;
    int flags = 0;
    int declaredVertices = -1;
    double extrusionZ = 1;
    void Clear()
    {
        kind.clear();
        for (auto& v : values) v.reset();
        vertices.clear();
        bulges.clear();
        flags = 0;
        declaredVertices = -1;
        extrusionZ = 1;
    }
    double Value(int code) const { return values[code].value_or(0.0); }
    bool Has(std::initializer_list<int> codes) const
    {
        for (int c : codes)
            if (!values[c]) return false;
        return true;
    }
    // Whether every value the entity is made from was read (a drawing that
    // breaks off may cut its last entity short).
    bool Complete() const
    {
        if (kind == "LINE") return Has({10, 20, 11, 21});
        if (kind == "ARC") return Has({10, 20, 40, 50, 51});
        if (kind == "LWPOLYLINE") return declaredVertices >= 0 && static_cast<int>(vertices.size()) >= declaredVertices;
        return true;
    }
};

bool taken(const std::string& kind) { return kind == "LINE" || kind == "ARC" || kind == "LWPOLYLINE"; }

// The parts of an entity that follow it as entities of their own.
bool partOfAnother(const std::string& kind) { return kind == "VERTEX" || kind == "ATTRIB" || kind == "SEQEND"; }

} // namespace

bool structDXFGeometry::Meet(double ax, double ay, double bx, double by) const
{
    return std::fabs(ax - bx) <= fTolerance && std::fabs(ay - by) <= fTolerance;
}

std::unique_ptr<structPOSGuideData> CDXFReader::ReadFile(const std::string& path)
{
    m_strError.clear();
    m_report = {};
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        m_strError = "cannot read " + path;
        return nullptr;
    }
    if (size > k_nMaxFileBytes) {
        m_strError = path + ": the drawing is larger than " + std::to_string(k_nMaxFileBytes >> 20) + " MiB";
        return nullptr;
    }
    std::string bytes, why;
    if (!platform::g_fReadWholeFile(path, bytes, &why)) {
        m_strError = "cannot read " + path + ": " + why;
        return nullptr;
    }
    return ReadText(bytes);
}

std::unique_ptr<structPOSGuideData> CDXFReader::ReadText(std::string_view text)
{
    m_strError.clear();
    m_report = {};
    m_geometry = {};
    if (text.substr(0, 18) == "AutoCAD Binary DXF") {
        m_strError = g_fPOSString(k_nBinaryDrawing);
        return nullptr;
    }
    auto record = std::make_unique<structPOSGuideData>();
    int nextKey = 0;
    bool outOfRange = false;
    auto whole = [&outOfRange](double v) {
        const double r = std::floor(v + 0.5);
        if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())) {
            outOfRange = true;
            return 0;
        }
        return static_cast<int>(r);
    };
    // `fullCircle`: an arc that ends where it starts, as drawn.
    auto add = [&](int type, structPoint from, structPoint to, std::optional<structPoint> centre, bool fullCircle = false) {
        auto step = std::make_unique<structPOSStepData>();
        step->nType = type;
        step->nStartX = whole(from.x);
        step->nStartY = whole(from.y);
        step->nEndX = whole(to.x);
        step->nEndY = whole(to.y);
        if (centre) {
            step->nCenterX = whole(centre->x);
            step->nCenterY = whole(centre->y);
        }
        // Shorter than one unit in whole units: a line would move nothing, an
        // arc whose ends became one point would run the whole circle, and a
        // whole circle that starts at its centre has no radius left.
        const bool point = step->nStartX == step->nEndX && step->nStartY == step->nEndY;
        const bool noRadius = centre && step->nStartX == step->nCenterX && step->nStartY == step->nCenterY;
        if (fullCircle ? noRadius : point) {
            ++(type == 1 ? m_report.nShortLines : m_report.nPointArcs);
            return;
        }
        m_geometry.mapEnds[nextKey] = {from.x, from.y, to.x, to.y};
        record->mapSteps[nextKey++] = std::move(step);
    };
    auto edge = [&](structPoint a, structPoint b, double bulge) {
        if (bulge == 0) {
            add(1, a, b, std::nullopt);
            return;
        }
        // The centre lies on the chord's perpendicular through its middle.
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double offset = (1 - bulge * bulge) / (4 * bulge);
        const structPoint centre{(a.x + b.x) / 2 - dy * offset, (a.y + b.y) / 2 + dx * offset};
        add(bulge > 0 ? 3 : 2, a, b, centre);
    };
    auto finish = [&](structEntity& e) {
        // Seen from below, the plane's X runs the other way and so does every turn.
        const bool below = e.extrusionZ < 0;
        const double flip = below ? -1 : 1;
        if (e.kind == "LINE") {
            add(1, {e.Value(10), e.Value(20)}, {e.Value(11), e.Value(21)}, std::nullopt);
        } else if (e.kind == "ARC") {
            const structPoint c{e.Value(10), e.Value(20)};
            const double r = e.Value(40);
            const double from = e.Value(50) * k_fDegree, to = e.Value(51) * k_fDegree;
            const structPoint a{flip * (c.x + r * std::cos(from)), c.y + r * std::sin(from)};
            structPoint b{flip * (c.x + r * std::cos(to)), c.y + r * std::sin(to)};
            // The arc runs counter-clockwise from its start angle to its end
            // angle. Equal angles draw the whole circle, and so do angles whose
            // ends lie closer than the drawing's precision (a circle drawn as an
            // arc of 359.99999°): the arc ends where it starts.
            double sweep = std::fmod(e.Value(51) - e.Value(50), 360.0);
            if (sweep < 0) sweep += 360.0;
            const double gap = std::fabs(r) * std::min(sweep, 360.0 - sweep) * k_fDegree;
            const bool full = gap <= m_geometry.fTolerance;
            if (full) b = a;
            add(below ? 2 : 3, a, b, structPoint{flip * c.x, c.y}, full);
        } else if (e.kind == "LWPOLYLINE" && !e.vertices.empty()) {
            for (auto& v : e.vertices) v.x *= flip;
            for (auto& b : e.bulges) b *= flip;
            for (size_t i = 1; i < e.vertices.size(); ++i) edge(e.vertices[i - 1], e.vertices[i], e.bulges[i - 1]);
            // Closed: back to the first vertex, unless the last one repeats it. Two
            // vertices close too: with bulges they are a full circle.
            const structPoint first = e.vertices.front(), last = e.vertices.back();
            const bool repeated = e.vertices.size() > 1 && first.x == last.x && first.y == last.y;
            if ((e.flags & 1) && e.vertices.size() >= 2 && !repeated) edge(last, first, e.bulges.back());
        }
    };

    CPairReader pairs(text);
    // The line of the first polyline flags value beyond 32 bits (0: none).
    size_t badFlagsLine = 0;
    bool inEntities = false, inHeader = false, pendingSectionName = false, ended = false;
    std::string headerVariable; // the header variable whose values follow
    structEntity entity;
    auto close = [&](bool cut) {
        if (!inEntities || entity.kind.empty()) return;
        if (taken(entity.kind)) {
            if (!cut || entity.Complete()) finish(entity);
        } else if (!partOfAnother(entity.kind)) {
            ++m_report.mapSkipped[entity.kind];
        }
    };
    int code = 0;
    std::string_view value;
    while (pairs.Next(code, value)) {
        if (code == 0) {
            close(false);
            entity.Clear();
            pendingSectionName = value == "SECTION";
            if (value == "ENDSEC") inEntities = inHeader = false;
            if (value == "EOF") {
                ended = true;
                break;
            }
            if (inEntities) entity.kind = std::string(value);
            continue;
        }
        if (code == 2 && pendingSectionName) {
            inEntities = value == "ENTITIES";
            inHeader = value == "HEADER";
            pendingSectionName = false;
            continue;
        }
        if (inHeader) {
            // The drawing's precision: the decimal places of its lengths.
            if (code == 9) headerVariable = std::string(value);
            if (code == 70 && headerVariable == "$LUPREC") {
                const double places = number(value);
                if (places >= 0 && places <= k_nMaxPrecision)
                    m_geometry.fTolerance = 0.5 * std::pow(10.0, -static_cast<int>(places));
            }
            continue;
        }
        if (!inEntities || entity.kind.empty()) continue;
        if (code == 230) entity.extrusionZ = number(value);
        if (code < 0 || code >= 100) continue;
        if (entity.kind == "LWPOLYLINE") {
            if (code == 90) {
                // A count beyond any drawing's is no count: the polyline is taken as read.
                const double count = number(value);
                entity.declaredVertices = count >= 0 && count <= 1e9 ? static_cast<int>(count) : 0;
            }
            if (code == 70) {
                const double flags = number(value);
                if (flags >= std::numeric_limits<int32_t>::min() && flags <= std::numeric_limits<int32_t>::max())
                    entity.flags = static_cast<int>(flags);
                else if (!badFlagsLine)
                    badFlagsLine = pairs.LineNumber();
            }
            if (code == 10) {
                entity.vertices.push_back({number(value), 0});
                entity.bulges.push_back(0);
            }
            if (code == 20 && !entity.vertices.empty()) entity.vertices.back().y = number(value);
            if (code == 42 && !entity.bulges.empty()) entity.bulges.back() = number(value);
            continue;
        }
        entity.values[code] = number(value);
    }
    if (pairs.Damaged()) {
        m_strError = g_fPOSFormat(k_nDamagedDrawing, static_cast<int>(pairs.LineNumber()));
        return nullptr;
    }
    if (badFlagsLine) {
        m_strError = "line " + std::to_string(badFlagsLine) + ": the polyline flags lie beyond the range of 32 bits";
        return nullptr;
    }
    m_report.nLastLine = static_cast<int>(pairs.LineNumber());
    // A file without its end-of-file mark broke off; an empty text is no drawing at all.
    m_report.bTruncated = !ended && !trim(text).empty();
    if (!ended) close(true);
    if (outOfRange) {
        m_strError = "a coordinate of the drawing lies beyond the range of the positioning values";
        return nullptr;
    }
    return record;
}

std::string g_fShortPiecesText(const structDXFReport& report)
{
    std::string text;
    if (report.nShortLines > 0) text = g_fPOSFormat(k_nShortLines, report.nShortLines);
    if (report.nPointArcs > 0) text += (text.empty() ? "" : "\n") + g_fPOSFormat(k_nPointArcs, report.nPointArcs);
    return text;
}

std::string CDXFReader::ReportText() const
{
    std::string text;
    if (!m_report.mapSkipped.empty()) {
        std::string kinds;
        for (const auto& [kind, count] : m_report.mapSkipped)
            kinds += (kinds.empty() ? "" : ", ") + kind + " \xC3\x97" + std::to_string(count);
        text = g_fPOSFormat(k_nSkippedEntities, kinds.c_str());
    }
    if (const std::string shortPieces = g_fShortPiecesText(m_report); !shortPieces.empty())
        text += (text.empty() ? "" : "\n") + shortPieces;
    if (m_report.bTruncated) text += (text.empty() ? "" : "\n") + g_fPOSFormat(k_nTruncatedDrawing, m_report.nLastLine);
    return text;
}

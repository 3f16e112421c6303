#include "LadderClip.h"

#include "LadderDoc.h"

#include "platform/ByteStream.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace {

constexpr int32_t k_nMarker = 0xFFFF;
// The smallest stored element: kind, type, row, column, width, two empty
// texts and the check result.
constexpr size_t k_nMinElemBytes = 4 + 1 + 4 + 4 + 2 + 1 + 1 + 4;

// The editor cell of an element (a vertical line: the cell whose left edge it runs down).
int editorCol(const CLDElement& e) { return CLadderDoc::CellOf(e).nCol; }

} // namespace

std::string g_fWriteLadderClip(const CLDData& data, int row1, int row2, int col1, int col2)
{
    if (row1 > row2) std::swap(row1, row2);
    if (col1 > col2) std::swap(col1, col2);
    // Row by row, each row left to right; in a cell the element before its line.
    std::vector<std::tuple<int, int, int, const CLDElement*>> picked;
    for (const auto& [key, e] : data.GetElemMap())
        if (e->GetRow() >= row1 && e->GetRow() <= row2 && e->GetCol() >= col1 && e->GetCol() <= col2)
            picked.emplace_back(e->GetRow(), e->GetCol(), 0, e.Get());
    for (const auto& [key, e] : data.GetVLineMap()) {
        const int col = editorCol(*e);
        // A line of the last row leads out of the rectangle.
        if (e->GetRow() >= row1 && e->GetRow() < row2 && col >= col1 && col <= col2)
            picked.emplace_back(e->GetRow(), col, 1, e.Get());
    }
    if (picked.empty()) return {};
    std::sort(picked.begin(), picked.end(),
              [](const auto& a, const auto& b) { return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
                                                        std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b)); });
    platform::CByteWriter w;
    w.PutI32(k_nMarker);
    w.PutI32(k_nMarker);
    w.PutI32(row1);
    w.PutI32(row2);
    w.PutI32(col1);
    w.PutI32(col2);
    if (picked.size() < 0xFFFF) {
        w.PutU16(static_cast<uint16_t>(picked.size()));
    } else {
        w.PutU16(0xFFFF);
        w.PutU32(static_cast<uint32_t>(picked.size()));
    }
    for (const auto& p : picked) {
        const CLDElement* e = std::get<3>(p);
        w.PutI32(e->GetType());
        e->Write(w);
    }
    return w.Take();
}

namespace {

bool readBlock(std::string_view bytes, structLadderClip& clip, std::string& error)
{
    platform::CByteReader r(bytes);
    int32_t first = r.GetI32();
    int32_t second = r.GetI32();
    int32_t rows[2], cols[2];
    if (first == k_nMarker && second == k_nMarker) {
        rows[0] = r.GetI32();
        rows[1] = r.GetI32();
    } else {
        rows[0] = first;
        rows[1] = second;
    }
    cols[0] = r.GetI32();
    cols[1] = r.GetI32();
    if (!r.ok()) {
        error = "the block ends inside its header";
        return false;
    }
    if (rows[0] < CLDData::nMinRow || rows[1] < rows[0] || rows[1] >= CLDData::k_nMaxRows) {
        error = "the rows of the block lie outside the ladder";
        return false;
    }
    if (cols[0] < CLDData::nMinCol || cols[1] < cols[0] || cols[1] > CLDData::nMaxCol) {
        error = "the columns of the block lie outside the ladder";
        return false;
    }
    uint32_t count = r.GetU16();
    if (count == 0xFFFF) count = r.GetU32();
    // At most an element and a line per cell, and no more than the bytes can hold.
    const uint64_t cells = static_cast<uint64_t>(rows[1] - rows[0] + 1) * (cols[1] - cols[0] + 1);
    if (!r.ok() || count == 0 || count > 2 * cells || count > r.Remaining() / k_nMinElemBytes) {
        error = "the element count of the block is damaged";
        return false;
    }
    std::set<std::pair<int, int>> taken, lines;
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t kind = r.GetI32();
        LDElemPtr e(r.ok() ? CLDElement::Read(r) : nullptr);
        if (!e || kind != e->GetType()) {
            error = "element " + std::to_string(i + 1) + " of the block is damaged";
            return false;
        }
        const int row = e->GetRow(), col = editorCol(*e);
        const int last = e->GetType() == LD_VLINE ? col : e->GetLastCol();
        // An element starts inside the rectangle; a wide one (a box, a block
        // comment) may reach past its last column, as it stood when copied.
        if (row < rows[0] || row > rows[1] || col < cols[0] || col > cols[1] ||
            (e->GetType() == LD_VLINE && (col <= CLDData::nMinCol || row >= rows[1]))) {
            error = "element " + std::to_string(i + 1) + " of the block lies outside its rectangle";
            return false;
        }
        auto& used = e->GetType() == LD_VLINE ? lines : taken;
        for (int c = col; c <= last; ++c)
            if (!used.insert({row, c}).second) {
                error = "two elements of the block share a cell";
                return false;
            }
        clip.elems.push_back(e);
    }
    clip.nFirstRow = rows[0];
    clip.nLastRow = rows[1];
    clip.nFirstCol = cols[0];
    clip.nLastCol = cols[1];
    return true;
}

} // namespace

bool g_fReadLadderClip(std::string_view bytes, structLadderClip& clip, std::string& error)
{
    clip = structLadderClip();
    if (readBlock(bytes, clip, error)) return true;
    // A refused block hands nothing over.
    clip = structLadderClip();
    return false;
}

/*
 * Turns a list of grid cells into clipboard bytes and back. Encode and Decode mirror each other
 * field by field: a count, then the row, column, old text and new text of each cell, with texts
 * held as UTF-8 in memory and as GBK in the stream. A change to the order or the length rules on
 * one side must be made on the other too.
 */
#include "tables/grid/GridClipCodec.h"

#include "platform/ByteStream.h"
#include "platform/TextCodec.h"

namespace {

void putCount(platform::CByteWriter& out, size_t count)
{
    // 0xFFFF itself takes the long form, because the decoder reads it as the escape: 65535 cells
    // give FF FF FF FF 00 00.
    if (count < 0xFFFF) {
        out.PutU16(static_cast<uint16_t>(count));
    } else {
        out.PutU16(0xFFFF);
        out.PutU32(static_cast<uint32_t>(count));
    }
}

bool putString(platform::CByteWriter& out, const std::string& utf8, std::string* error)
{
    std::optional<std::string> gbk = platform::g_fUtf8ToGbk(utf8);
    if (!gbk) {
        if (error) *error = "text cannot be written in GBK: " + utf8;
        return false;
    }
    size_t length = gbk->size();
    // A length of 254 is FE and 255 is FF FF 00. 0xFFFE must take the u32 form, because getString
    // refuses that u16 as wide-character text.
    if (length < 0xFF) {
        out.PutU8(static_cast<uint8_t>(length));
    } else if (length < 0xFFFE) {
        out.PutU8(0xFF);
        out.PutU16(static_cast<uint16_t>(length));
    } else {
        out.PutU8(0xFF);
        out.PutU16(0xFFFF);
        out.PutU32(static_cast<uint32_t>(length));
    }
    out.PutBytes(*gbk);
    return true;
}

bool getString(platform::CByteReader& in, std::string& utf8, std::string& error)
{
    uint32_t length = in.GetU8();
    if (length == 0xFF) {
        length = in.GetU16();
        if (length == 0xFFFE) {
            error = "wide-character text in the stream";
            return false;
        }
        if (length == 0xFFFF) length = in.GetU32();
    }
    // A false length is caught here, before GetBytes is asked for more than the stream holds.
    if (!in.ok() || length > in.Remaining()) {
        error = "the stream ends inside a text";
        return false;
    }
    std::string_view gbk = in.GetBytes(length);
    std::optional<std::string> text = platform::g_fGbkToUtf8(gbk);
    if (!text) {
        error = "a text is not GBK";
        return false;
    }
    utf8 = std::move(*text);
    return true;
}

} // namespace

bool CGridClipCodec::Encode(const CGridCellList& cells, std::string& bytes, std::string* error)
{
    platform::CByteWriter out;
    putCount(out, cells.size());
    for (const structGridCell& cell : cells) {
        out.PutI32(cell.nRow);
        out.PutI32(cell.nCol);
        if (!putString(out, cell.strOldText, error) || !putString(out, cell.strText, error)) {
            bytes = out.Take();
            return false;
        }
    }
    bytes = out.Take();
    return true;
}

bool CGridClipCodec::Decode(std::string_view bytes, CGridCellList& cells, std::string* error)
{
    platform::CByteReader in(bytes);
    std::string reason;
    uint32_t count = in.GetU16();
    if (count == 0xFFFF) count = in.GetU32();
    if (!in.ok()) reason = "the stream ends inside the cell count";
    // The count only bounds the loop and reserves no memory. Bytes after the last cell are not
    // looked at.
    for (uint32_t i = 0; reason.empty() && i < count; ++i) {
        if (i >= k_nMaxCells) {
            reason = "more cells than a table can take";
            break;
        }
        structGridCell cell;
        cell.nRow = in.GetI32();
        cell.nCol = in.GetI32();
        if (!in.ok()) {
            reason = "the stream ends inside a cell";
            break;
        }
        if (!getString(in, cell.strOldText, reason) || !getString(in, cell.strText, reason)) break;
        cells.push_back(std::move(cell));
    }
    if (reason.empty()) return true;
    if (error) *error = reason;
    return false;
}

#include "SFCClip.h"

#include "platform/ByteStream.h"

#include <set>

namespace {
constexpr std::string_view k_strTag = "SFCC";
// The smallest stored element: type, cell, two empty texts, the ladder flag.
constexpr size_t k_nMinElementBytes = 1 + 8 + 4 + 4 + 1;
} // namespace

std::string g_fWriteSFCClip(const CSFCElemList& list)
{
    platform::CByteWriter w;
    w.PutBytes(k_strTag);
    w.PutU32(static_cast<uint32_t>(list.size()));
    for (const SFCElemPtr& e : list) e->Write(w);
    return w.Take();
}

bool g_fReadSFCClip(std::string_view bytes, CSFCElemList& list, std::string& error)
{
    list.clear();
    platform::CByteReader r(bytes);
    if (r.GetBytes(k_strTag.size()) != k_strTag || !r.ok()) {
        error = "the block is no SFC block";
        return false;
    }
    const uint32_t count = r.GetU32();
    if (!r.ok() || count == 0 || count > r.Remaining() / k_nMinElementBytes) {
        error = "the block's element count is damaged";
        return false;
    }
    CSFCElemList read;
    std::set<long> cells;
    for (uint32_t i = 0; i < count; ++i) {
        const int type = r.GetU8();
        CSFCElemBase* e = r.ok() ? CSFCElemBase::CreateElem(type) : nullptr;
        if (!e) {
            error = "element " + std::to_string(i) + " has an unknown type";
            return false;
        }
        SFCElemPtr handle(e);
        if (!e->Read(r, error)) return false;
        if (!cells.insert(e->GetItemKey()).second) {
            error = "two elements share a cell";
            return false;
        }
        read.push_back(handle);
    }
    if (!r.AtEnd()) {
        error = "the block goes on after its last element";
        return false;
    }
    list = std::move(read);
    return true;
}

SFCElemPtr g_fSFCClipStartItem(const CSFCElemList& list)
{
    SFCElemPtr start;
    for (const SFCElemPtr& e : list)
        if (e && (!start || e->GetRow() < start->GetRow() ||
                  (e->GetRow() == start->GetRow() && e->GetCol() < start->GetCol())))
            start = e;
    return start;
}

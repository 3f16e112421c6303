#include "model/SFCElem.h"

#include "model/BaseData.h"
#include "model/SymbolNameParser.h"
#include "model/VarTable.h"
#include "platform/ByteStream.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <cctype>

namespace SFC_VAR {
long lMaxInitStep = 9;
}

long CSFCElemBase::m_lMaxCols = 64;
long CSFCElemBase::m_lMaxRows = 4096;
std::atomic<CGVTList*> CSFCElemBase::s_pGVTList{nullptr};
std::atomic<bool> CSFCElemBase::s_bDebugStatus{false};

CSFCElemBase::CSFCElemBase(int type) : m_nType(type) {}

CSFCElemBase::~CSFCElemBase() = default;

CSFCElemBase::CSFCElemBase(const CSFCElemBase& other)
    : m_nType(other.m_nType), m_coord(other.m_coord), m_strAddr(other.m_strAddr), m_strComment(other.m_strComment),
      m_nNetworkID(other.m_nNetworkID)
{
    // A copy has no links and no trees: those belong to the chart the original sits in.
    if (other.m_pLDData) m_pLDData = std::make_unique<CLDData>(*other.m_pLDData);
}

CSFCElement::CSFCElement(int type) : CSFCElemBase(type)
{
    if (type == SFC_INIT_STEP || type == SFC_STEP || type == SFC_LAD_BLOCK) m_pLDData = std::make_unique<CLDData>();
    if (type == SFC_TRANS) {
        m_pLDData = std::make_unique<CLDData>();
        m_pLDData->InitAsTrans();
    }
}

CSFCElemBase* CSFCElemBase::CreateElem(int type)
{
    switch (type) {
    case SFC_INIT_STEP:
    case SFC_STEP: return new CSFCElement(type);
    case SFC_LAD_BLOCK: return new CSFCLAD();
    case SFC_TRANS: return new CSFCTran();
    case SFC_JUMP: return new CSFCJump();
    case SFC_RESET: return new CSFCReset();
    case SFC_LINE: return new CSFCLine();
    default: return nullptr;
    }
}

bool CSFCElemBase::IsStepString(const std::string& text)
{
    return text.size() >= 2 && (text[0] == 'S' || text[0] == 's') &&
           std::isdigit(static_cast<unsigned char>(text[1]));
}

std::string CSFCElemBase::GetSoftAddr(bool bAddress, const CGVTList* globals) const
{
    if (!bAddress || m_strAddr.empty() || IsStepString(m_strAddr)) return m_strAddr;
    const CGVTList* list = globals ? globals : s_pGVTList.load();
    std::string address;
    if (list && list->FindAddressByName(m_strAddr, address)) return address;
    return m_strAddr;
}

bool CSFCElemBase::AddHead(CSFCElemBase* elem)
{
    if (!elem || std::find(m_lstHead.begin(), m_lstHead.end(), elem) != m_lstHead.end()) return false;
    m_lstHead.push_back(elem);
    return true;
}

bool CSFCElemBase::AddTail(CSFCElemBase* elem)
{
    if (!elem || std::find(m_lstTail.begin(), m_lstTail.end(), elem) != m_lstTail.end()) return false;
    m_lstTail.push_back(elem);
    return true;
}

bool CSFCElemBase::RemoveHead(CSFCElemBase* elem)
{
    auto it = std::find(m_lstHead.begin(), m_lstHead.end(), elem);
    if (it == m_lstHead.end()) return false;
    m_lstHead.erase(it);
    return true;
}

bool CSFCElemBase::RemoveTail(CSFCElemBase* elem)
{
    auto it = std::find(m_lstTail.begin(), m_lstTail.end(), elem);
    if (it == m_lstTail.end()) return false;
    m_lstTail.erase(it);
    return true;
}

void CSFCElemBase::CreateHeadTailList()
{
    m_lstHead.clear();
    m_lstTail.clear();
}

bool CSFCElemBase::IsAllHeadConfirmed() const
{
    return std::all_of(m_lstHead.begin(), m_lstHead.end(), [](auto* e) { return e->GetVisitStatus() == 1; });
}

bool CSFCElemBase::IsAllTailConfirmed() const
{
    return std::all_of(m_lstTail.begin(), m_lstTail.end(), [](auto* e) { return e->GetVisitStatus() == 1; });
}

CSFCElemBase* CSFCElemBase::GetRightTailElem() const
{
    CSFCElemBase* best = nullptr;
    for (CSFCElemBase* e : m_lstTail)
        if (e->GetVisitStatus() == 1 && (!best || e->GetCol() > best->GetCol())) best = e;
    return best;
}

void CSFCElemBase::Write(platform::CByteWriter& w) const
{
    w.PutU8(static_cast<uint8_t>(m_nType));
    w.PutI32(m_coord.nRow);
    w.PutI32(m_coord.nCol);
    CBaseData::PutText(w, m_strAddr);
    CBaseData::PutText(w, m_strComment);
    w.PutU8(m_pLDData ? 1 : 0);
    if (m_pLDData) m_pLDData->WriteLadder(w);
}

bool CSFCElemBase::Read(platform::CByteReader& r, std::string& error)
{
    // The type byte was read by the caller.
    m_coord.nRow = r.GetI32();
    m_coord.nCol = r.GetI32();
    if (!r.ok() || m_coord.nRow < 0 || m_coord.nRow >= m_lMaxRows || m_coord.nCol < 0 || m_coord.nCol >= m_lMaxCols) {
        error = "an SFC element lies off the chart";
        return false;
    }
    if (!CBaseData::ReadSizedText(r, m_strAddr, 4096) || !CBaseData::ReadSizedText(r, m_strComment, 65536)) {
        error = "an SFC element's texts are damaged";
        return false;
    }
    int hasLadder = r.GetU8();
    if (!r.ok() || hasLadder > 1 || (hasLadder == 1) != (m_pLDData != nullptr)) {
        error = "an SFC element's inner ladder does not fit its type";
        return false;
    }
    if (m_pLDData && !m_pLDData->ReadLadder(r, error)) return false;
    return true;
}

void CSFCLine::SetFlags(bool up, bool down, bool left, bool right, bool parallel)
{
    m_bUp = up;
    m_bDown = down;
    m_bLeft = left;
    m_bRight = right;
    m_bParallel = parallel;
}

void CSFCLine::Copy(const CSFCLine& other)
{
    SetFlags(other.m_bUp, other.m_bDown, other.m_bLeft, other.m_bRight, other.m_bParallel);
}

void CSFCLine::Write(platform::CByteWriter& w) const
{
    CSFCElemBase::Write(w);
    w.PutU8(static_cast<uint8_t>((m_bUp ? 1 : 0) | (m_bDown ? 2 : 0) | (m_bLeft ? 4 : 0) | (m_bRight ? 8 : 0) |
                                 (m_bParallel ? 16 : 0)));
}

bool CSFCLine::Read(platform::CByteReader& r, std::string& error)
{
    if (!CSFCElemBase::Read(r, error)) return false;
    int flags = r.GetU8();
    if (!r.ok() || flags > 31) {
        error = "an SFC line's flags are damaged";
        return false;
    }
    SetFlags(flags & 1, flags & 2, flags & 4, flags & 8, flags & 16);
    return true;
}

SFCElemPtr CSFCElemList::GetLeftElem() const
{
    SFCElemPtr best;
    for (const auto& e : *this)
        if (e && (!best || e->GetCol() < best->GetCol())) best = e;
    return best;
}

SFCElemPtr CSFCElemList::GetRightElem() const
{
    SFCElemPtr best;
    for (const auto& e : *this)
        if (e && (!best || e->GetCol() > best->GetCol())) best = e;
    return best;
}

SFCElemPtr CSFCElemList::GetLowestElem() const
{
    SFCElemPtr best;
    for (const auto& e : *this)
        if (e && (!best || e->GetRow() > best->GetRow())) best = e;
    return best;
}

void CSFCElemMap::SetAt(long key, const SFCElemPtr& elem)
{
    if (elem) m_map[key] = elem;
}

int CSFCElemMap::AddOneElem(const SFCElemPtr& elem)
{
    if (!elem) return 1;
    long key = elem->GetItemKey();
    if (m_map.count(key)) return 1;
    m_map[key] = elem;
    return 0;
}

bool CSFCElemMap::Lookup(long key, SFCElemPtr& out) const
{
    auto it = m_map.find(key);
    if (it == m_map.end()) return false;
    out = it->second;
    return true;
}

SFCElemPtr CSFCElemMap::Lookup(int row, int col) const
{
    SFCElemPtr out;
    Lookup(CSFCElemBase::GetItemKeyByCoordinate({row, col}), out);
    return out;
}

bool CSFCElemMap::RemoveKey(long key) { return m_map.erase(key) > 0; }

void CSFCElemMap::SFCMapCpy(const CSFCElemMap& source)
{
    m_map.clear();
    std::map<const CSFCElemBase*, CSFCElemBase*> copies;
    for (const auto& [key, e] : source.m_map) {
        CSFCElemBase* c = e->Clone();
        copies[e.Get()] = c;
        m_map[key] = SFCElemPtr(c);
    }
    for (const auto& [key, e] : source.m_map) {
        CSFCElemBase* c = copies[e.Get()];
        for (CSFCElemBase* h : e->GetHeadList())
            if (copies.count(h)) c->AddHead(copies[h]);
        for (CSFCElemBase* t : e->GetTailList())
            if (copies.count(t)) c->AddTail(copies[t]);
    }
}

namespace {
bool IsStartElem(const CSFCElemBase& e) { return e.GetType() == SFC_INIT_STEP || e.GetType() == SFC_LAD_BLOCK; }
} // namespace

void CSFCElemMap::GetAllStartElems(CKeySet& keys) const
{
    for (const auto& [key, e] : m_map)
        if (IsStartElem(*e)) keys.insert(key);
}

long CSFCElemMap::GetNextStartElem(long key, int direction) const
{
    // From the key on, so that walking every start element in turn reads the map once.
    auto it = direction == 2 ? m_map.upper_bound(key) : m_map.lower_bound(key);
    for (; it != m_map.end(); ++it)
        if (IsStartElem(*it->second)) return it->first;
    return -1;
}

void CSFCElemMap::ClearCompileStatuses()
{
    for (auto& [key, e] : m_map) {
        e->SetCompileStatus(0);
        e->SetVisitStatus(0);
    }
}

void CSFCElemMap::ClearCompileConnects()
{
    for (auto& [key, e] : m_map) e->CreateHeadTailList();
}

void CSFCElemMap::ClearAllNetworkID()
{
    for (auto& [key, e] : m_map) e->SetNetworkID(-1);
}

int CSFCElemMap::CountRejectRepeatItems(const std::string& address, const CGVTList* globals) const
{
    int n = 0;
    for (const auto& [key, e] : m_map)
        if (e->IsUniqueAddress() && platform::g_fEqualsNoCase(e->GetSoftAddr(true, globals), address)) ++n;
    return n;
}

int CSFCElemMap::GetLastRow() const
{
    int last = -1;
    for (const auto& [key, e] : m_map) last = std::max(last, e->GetRow());
    return last;
}

int CSFCElemMap::GetLastCol() const
{
    int last = -1;
    for (const auto& [key, e] : m_map) last = std::max(last, e->GetCol());
    return last;
}

void CSFCElemMap::GetElemInArea(const structCoordinate& first, const structCoordinate& last, CSFCElemList& out) const
{
    out.clear();
    if (first.nRow > last.nRow || first.nCol > last.nCol) return;
    // Keys of one row are contiguous: walk each row's key range.
    for (int row = std::max(first.nRow, 0); row <= last.nRow; ++row) {
        const long from = static_cast<long>(row) * CSFCElemBase::m_lMaxCols + std::max(first.nCol, 0);
        const long to = static_cast<long>(row) * CSFCElemBase::m_lMaxCols + std::min<long>(last.nCol, CSFCElemBase::m_lMaxCols - 1);
        for (auto it = m_map.lower_bound(from); it != m_map.end() && it->first <= to; ++it) out.push_back(it->second);
        if (m_map.empty() || static_cast<long>(row) * CSFCElemBase::m_lMaxCols > m_map.rbegin()->first) break;
    }
}

// Laying the mapped PDO objects of all slaves into D words, and checking the
// result before the sheet writes it back.

#include "commcfg/CanOpenSheet.h"

#include "defs/HWLexer.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"

#include <set>

// With receiveMap set it walks the slaves' transmit PDOs, because what a slave sends the master
// receives. It skips the same entries as AssignMap but has no 256 cap, so CheckAccessAddresses can
// spot an overflow by comparing it with the map's count.
int CCanOpenSheet::CountMapEntries(bool receiveMap) const
{
    int n = 0;
    for (const auto& s : m_copy.slaves) {
        const structPdoParam_Cfg* pdos = receiveMap ? s.txPdo : s.rxPdo;
        int count = receiveMap ? s.txCount : s.rxCount;
        for (int k = 0; k < count && k < k_nCanOpenPdosPerDirection; ++k)
            for (int i = 0; i < pdos[k].mappedCount && i < k_nCanOpenPdoEntries; ++i)
                if (g_fCanOpenEntrySize(pdos[k].mapping[i])) ++n;
    }
    return n;
}

// Map rows follow slave, PDO and object order. cur and failed come in from the caller and carry on
// into the next call, so both maps share one run of D words and one failure state.
bool CCanOpenSheet::AssignMap(structCanOpenVarMap& map, bool transmitPdos, int keep, uint16_t& cur,
                              bool& failed, bool& overflow)
{
    int e = 0;
    for (auto& s : m_copy.slaves) {
        structPdoParam_Cfg* pdos = transmitPdos ? s.txPdo : s.rxPdo;
        int count = transmitPdos ? s.txCount : s.rxCount;
        for (int k = 0; k < count && k < k_nCanOpenPdosPerDirection; ++k) {
            structPdoParam_Cfg& p = pdos[k];
            for (int i = 0; i < p.mappedCount && i < k_nCanOpenPdoEntries; ++i) {
                uint8_t size = g_fCanOpenEntrySize(p.mapping[i]);
                if (!size) continue;
                p.entrySize[i] = size;
                if (e >= k_nCanOpenMapEntries) {
                    // Beyond the map: the object gets no address, so OK refuses it.
                    overflow = true;
                    p.accessAddress[i] = k_nNoAccessAddress;
                    continue;
                }
                // One- and two-byte objects each take a whole D word. From cur 100, sizes 2, 4 and
                // 1 land at 100, 101 and 103, leaving cur at 104.
                unsigned words = size == 4 ? 2 : 1;
                if (!failed && m_hwLexer) {
                    for (unsigned w = 0; w < words; ++w)
                        if (cur + w > 0xFFFE || !m_hwLexer->IsElemAddrValid("D", cur + w)) failed = true;
                }
                // 0xFFFF marks a missing address, so the last word may be at most 0xFFFE. This
                // also covers the case without a lexer and keeps cur from wrapping.
                if (!failed && cur + words - 1 > 0xFFFE) failed = true;
                map.size[e] = size;
                if (keep || failed) {
                    map.address[e] = p.accessAddress[i];
                } else {
                    p.accessAddress[i] = cur;
                    map.address[e] = cur;
                }
                ++e;
                // cur advances under keep as well, so the range check and the next map's start
                // still follow from the object sizes.
                if (!failed) cur = static_cast<uint16_t>(cur + words);
            }
        }
    }
    map.count = static_cast<uint16_t>(e);
    return !failed && !overflow;
}

bool CCanOpenSheet::AssignAccessAddresses(int keep)
{
    bool failed = false, overflow = false;
    uint16_t cur = m_copy.rxMap.start;
    // The receive map goes first; the transmit map starts at the word after it, replacing its
    // former start. Three words from 100 give a start of 103.
    AssignMap(m_copy.rxMap, true, keep, cur, failed, overflow);
    m_copy.txMap.start = cur;
    AssignMap(m_copy.txMap, false, keep, cur, failed, overflow);
    if (failed) platform::g_fPrompter().Warn(g_fLoadString(63341));
    if (overflow) platform::g_fPrompter().Warn("映射的对象超过256个，超出部分没有存取地址");
    return !failed && !overflow;
}

bool CCanOpenSheet::CheckAccessAddresses(int& row) const
{
    const structCanOpenVarMap& rx = m_copy.rxMap;
    const structCanOpenVarMap& tx = m_copy.txMap;
    int rxCount = rx.count > k_nCanOpenMapEntries ? k_nCanOpenMapEntries : rx.count;
    int txCount = tx.count > k_nCanOpenMapEntries ? k_nCanOpenMapEntries : tx.count;
    // Objects that found no room in a map have no address.
    int rxObjects = CountMapEntries(true), txObjects = CountMapEntries(false);
    for (int j = 0; j < rxCount; ++j)
        if (rx.address[j] == k_nNoAccessAddress) return row = j + 1, false;
    // With 257 objects and a full map this names row 257, the first one past the map.
    if (rxObjects > rxCount) return row = rxCount + 1, false;
    for (int j = 0; j < txCount; ++j)
        if (tx.address[j] == k_nNoAccessAddress) return row = rxCount + j + 1, false;
    if (txObjects > txCount) return row = rxCount + txCount + 1, false;

    // One set serves both maps, so a receive address reused in the transmit map is caught too. A
    // 4-byte object at 100 claims 100 and 101, and a later one at 101 clashes.
    std::set<unsigned> used;
    auto take = [&](const structCanOpenVarMap& map, int count, int rowBase) {
        for (int j = 0; j < count; ++j) {
            unsigned a = map.address[j];
            bool clash = !used.insert(a).second;
            if (map.size[j] == 4) clash = !used.insert(a + 1).second || clash;
            if (clash) {
                row = rowBase + j + 1;
                return false;
            }
        }
        return true;
    };
    if (!take(rx, rxCount, 0)) return false;
    if (!take(tx, txCount, rxCount)) return false;
    return true;
}

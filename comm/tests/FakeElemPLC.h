#pragma once
// Element memory for the fake PLC: answers the element commands of the
// frame protocol (watch registration and reads, writes, forces, releases,
// the force table, runs of words) from its own memory. It reads and writes
// the element encoding with its own code, apart from the library's.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "FakePLC.h"
#include "HeldAnswer.h"

namespace fakeplc {

class CFakeElemMemory {
public:
    // An element as the wire names it: form, class code, number, group count, index register.
    using Key = std::tuple<int, int, int, int, int>;
    static Key Plain(int cls, int number) { return {0, cls, number, 0, 0}; }

    // Defines the element commands of protocol version 1 or 2 on the responder.
    void Install(CFakePLCResponder& responder, int version);

    void Set(const Key& key, uint32_t value);
    uint32_t Get(const Key& key) const;
    // Forced elements: type code and value.
    std::map<Key, std::pair<int, uint32_t>> Forced() const;
    // The registered watch list: name parts with their type codes.
    std::vector<std::pair<Key, int>> Watched() const;
    int Writes() const; // element lists taken by write, force and unforce
    // The element count of every list taken by write, force and unforce, in order.
    std::vector<int> WriteListCounts() const;

    // A slow or failing PLC for the watch read: each read first waits this
    // long (in the peer's thread); with fail set it is refused (status 52).
    void SetWatchReadDelay(int ms) { m_nWatchReadDelayMs = ms; }
    void SetWatchReadFails(bool fail) { m_bWatchReadFails = fail; }
    int WatchReads() const { return m_nWatchReads; }
    // A PLC that freezes in the middle of the watch read (after its ACK) until released.
    CHeldAnswer& WatchReadHold() { return m_watchReadHold; }

private:
    struct Element {
        Key key;
        int type = 1;
        uint32_t value = 0;
    };
    static size_t valueSize(int type) { return type == 1 ? 1 : type <= 3 ? 2 : 4; }
    // Reads an element list; false when it is malformed.
    static bool parseList(const std::vector<uint8_t>& data, size_t at, bool withValues, std::vector<Element>& out);
    static void putName(std::vector<uint8_t>& out, const Key& key, int type);
    static void putValue(std::vector<uint8_t>& out, uint32_t value, int type);
    // Cuts reply data into frames of 240 bytes.
    static std::vector<std::vector<uint8_t>> frames(const std::vector<uint8_t>& data);

    mutable std::mutex m_mutex;
    std::map<Key, uint32_t> m_memory;
    std::map<Key, std::pair<int, uint32_t>> m_forced;
    std::vector<std::pair<Key, int>> m_watched;
    int m_nWrites = 0;
    std::vector<int> m_writeCounts;
    std::atomic<int> m_nWatchReadDelayMs{0};
    std::atomic<bool> m_bWatchReadFails{false};
    std::atomic<int> m_nWatchReads{0};
    CHeldAnswer m_watchReadHold;
};

} // namespace fakeplc

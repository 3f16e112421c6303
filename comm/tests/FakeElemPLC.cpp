/*
 * Plays the element side of the device: it decodes element lists, changes a map of values and
 * builds the reply records. Install hands the responder one function per command code, and these
 * work on the same memory, force table and watch list. A request is parsed first and applied if it
 * is complete; answers are built as one byte run and then cut into frames. One mutex guards the
 * shared maps, so a test can set or inspect them while the responder answers.
 */
#include "FakeElemPLC.h"

#include <chrono>
#include <thread>

namespace fakeplc {

// Stores raw bits without a type; the reading command decides how many low bytes go out.
void CFakeElemMemory::Set(const Key& key, uint32_t value)
{
    std::lock_guard lock(m_mutex);
    m_memory[key] = value;
}

// Uses find so that looking at an element does not create it; one never set reads as 0.
uint32_t CFakeElemMemory::Get(const Key& key) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_memory.find(key);
    return it == m_memory.end() ? 0 : it->second;
}

// Returns a copy made under the lock, so the caller can go through it while further commands
// arrive. Each entry holds type and value.
std::map<CFakeElemMemory::Key, std::pair<int, uint32_t>> CFakeElemMemory::Forced() const
{
    std::lock_guard lock(m_mutex);
    return m_forced;
}

// Keeps the order of registration, which is also the order of the records in a watch read.
std::vector<std::pair<CFakeElemMemory::Key, int>> CFakeElemMemory::Watched() const
{
    std::lock_guard lock(m_mutex);
    return m_watched;
}

// Counts accepted lists, releases included, not elements: 600 forces sent in three parts count as
// 3.
int CFakeElemMemory::Writes() const
{
    std::lock_guard lock(m_mutex);
    return m_nWrites;
}

// Holds the count byte of each accepted list in order of arrival, for example 255, 255, 90.
std::vector<int> CFakeElemMemory::WriteListCounts() const
{
    std::lock_guard lock(m_mutex);
    return m_writeCounts;
}

// Reads a count byte at the given offset, then that many names, with values if asked. {1, 1, 3, 0,
// 100, 1} gives one BOOL of class 3, number 100, value 1. On false, out may already hold the
// elements before the error, so callers drop it.
bool CFakeElemMemory::parseList(const std::vector<uint8_t>& data, size_t at, bool withValues, std::vector<Element>& out)
{
    if (at >= data.size()) return false;
    size_t count = data[at++];
    for (size_t n = 0; n < count; ++n) {
        // Four bytes are the shortest name; the check comes before the form is read, and the full
        // size is tested again below.
        if (at + 4 > data.size()) return false;
        int form = data[at] >> 4;
        int type = data[at] & 0x0F;
        size_t size = form == 0 ? 4 : 6;
        if (at + size > data.size()) return false;
        Element e;
        e.type = type;
        e.key = {form, data[at + 1], (data[at + 2] << 8) | data[at + 3], size == 6 ? data[at + 4] : 0,
                 size == 6 ? data[at + 5] : 0};
        at += size;
        if (withValues) {
            size_t v = valueSize(type);
            if (at + v > data.size()) return false;
            // High byte first and without sign extension: FF FE becomes 0xFFFE.
            for (size_t i = 0; i < v; ++i) e.value = (e.value << 8) | data[at + i];
            at += v;
        }
        out.push_back(e);
    }
    // Bytes left over mean that count and content disagree, for instance values in a list meant to
    // have none, so the list is refused.
    return at == data.size();
}

// The inverse of the name part in parseList. Key {2, 9, 10, 0, 1} with type 3 gives 35, 9, 0, 10,
// 0, 1; form 0 leaves out group and index.
void CFakeElemMemory::putName(std::vector<uint8_t>& out, const Key& key, int type)
{
    auto [form, cls, number, group, index] = key;
    out.push_back(static_cast<uint8_t>((form << 4) | type));
    out.push_back(static_cast<uint8_t>(cls));
    out.push_back(static_cast<uint8_t>(number >> 8));
    out.push_back(static_cast<uint8_t>(number));
    if (form != 0) {
        out.push_back(static_cast<uint8_t>(group));
        out.push_back(static_cast<uint8_t>(index));
    }
}

void CFakeElemMemory::putValue(std::vector<uint8_t>& out, uint32_t value, int type)
{
    size_t v = valueSize(type);
    // Sends the low bytes that the type needs, highest first. The index is tested before it is
    // lowered because an unsigned one can't go below 0.
    for (size_t i = v; i-- > 0;) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Cuts a reply into pieces of at most 240 bytes without regard to record borders: 606 bytes become
// 240, 240 and 126. Empty data gives no frame, so handlers with nothing to report return one byte
// 0 instead.
std::vector<std::vector<uint8_t>> CFakeElemMemory::frames(const std::vector<uint8_t>& data)
{
    std::vector<std::vector<uint8_t>> out;
    for (size_t at = 0; at < data.size(); at += 240)
        out.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at),
                         data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), at + 240)));
    return out;
}

// Version 1 gets its own codes and any other number the second set. The functions keep a pointer
// to this memory, so it has to exist as long as requests can reach them.
void CFakeElemMemory::Install(CFakePLCResponder& responder, int version)
{
    const bool v1 = version == 1;
    using Replies = std::vector<std::vector<uint8_t>>;
    // The flag receives marks codes whose list comes as long data after the opening frame; the
    // others carry their request in one frame.
    auto define = [&](int code, bool receives, auto body) {
        CFakePLCResponder::structCommand c;
        c.bReceivesData = receives;
        c.compute = body;
        responder.Define(static_cast<uint8_t>(code), c);
    };
    // Writes, forces and releases, one element or several.
    auto write = [this](bool force, bool unforce) {
        // The two switches are captured by value, because the returned function outlives the call
        // that made it.
        return [this, force, unforce](const std::vector<uint8_t>& request, uint8_t& status) -> Replies {
            std::vector<Element> list;
            // Releases carry names without values. A list that does not parse is answered with
            // status 52 before anything is counted or changed.
            if (!parseList(request, 0, !unforce, list)) {
                status = 52;
                return {};
            }
            std::lock_guard lock(m_mutex);
            ++m_nWrites;
            m_writeCounts.push_back(request.empty() ? 0 : request[0]);
            for (const Element& e : list) {
                if (unforce) {
                    // Releasing removes the mark and leaves the memory alone, so the element keeps
                    // the value it was forced to.
                    m_forced.erase(e.key);
                    continue;
                }
                m_memory[e.key] = e.value;
                // The force is kept beside the memory, so a later plain write changes the memory
                // but not the forced value.
                if (force) m_forced[e.key] = {e.type, e.value};
            }
            return {};
        };
    };
    define(v1 ? 128 : 89, false, write(false, false));
    define(v1 ? 124 : 85, true, write(false, false));
    define(v1 ? 125 : 86, false, write(true, false));
    define(v1 ? 121 : 82, true, write(true, false));
    define(v1 ? 126 : 87, false, write(false, true));
    define(v1 ? 122 : 83, true, write(false, true));

    define(v1 ? 72 : 48, true, [this](const std::vector<uint8_t>& request, uint8_t& status) -> Replies {
        std::vector<Element> list;
        // The two bytes before the count are skipped. A list that fails to parse leaves the
        // earlier registration in place.
        if (request.size() < 2 || !parseList(request, 2, false, list)) {
            status = 52;
            return {};
        }
        std::lock_guard lock(m_mutex);
        // A registration replaces the former list instead of adding to it.
        m_watched.clear();
        for (const Element& e : list) m_watched.emplace_back(e.key, e.type);
        return {};
    });
    define(v1 ? 73 : 49, false, [this](const std::vector<uint8_t>&, uint8_t& status) -> Replies {
        // Counting, hold and delay come before the mutex is taken, so a test can still use the
        // memory while a read is held up. A read that then fails is counted too.
        ++m_nWatchReads;
        m_watchReadHold.Pass();
        if (int delay = m_nWatchReadDelayMs.load(); delay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        if (m_bWatchReadFails) {
            status = 52;
            return {};
        }
        std::lock_guard lock(m_mutex);
        if (m_watched.empty()) return {{0}};
        std::vector<uint8_t> data{static_cast<uint8_t>(m_watched.size())};
        for (const auto& [key, type] : m_watched) {
            putName(data, key, type);
            auto forced = m_forced.find(key);
            // A forced value wins over the memory. An element never written enters the memory here
            // as 0.
            putValue(data, forced != m_forced.end() ? forced->second.second : m_memory[key], type);
        }
        return frames(data);
    });
    define(v1 ? 76 : 37, false, [this](const std::vector<uint8_t>&, uint8_t&) -> Replies {
        std::lock_guard lock(m_mutex);
        if (m_forced.empty()) return {{0}};
        std::vector<uint8_t> data{static_cast<uint8_t>(m_forced.size())};
        // The records come in key order, by form, class and number, not in the order of forcing.
        for (const auto& [key, forced] : m_forced) {
            putName(data, key, forced.first);
            putValue(data, forced.second, forced.first);
        }
        return frames(data);
    });
    define(v1 ? 70 : 71, false, [this](const std::vector<uint8_t>& request, uint8_t& status) -> Replies {
        // The request is a count of two bytes and a name of 4 or 6. The longer form is accepted,
        // but its group and index are not used.
        if (request.size() != 6 && request.size() != 8) {
            status = 52;
            return {};
        }
        int count = (request[0] << 8) | request[1];
        int cls = request[3];
        int number = (request[4] << 8) | request[5];
        // The reply starts with a copy of the request, and the words follow it.
        std::vector<uint8_t> data(request.begin(), request.end());
        std::lock_guard lock(m_mutex);
        // Type 2 sends the low 16 bits of each value. For count 300 from D1000 the loop covers
        // numbers 1000 to 1299.
        for (int i = 0; i < count; ++i) putValue(data, m_memory[Plain(cls, number + i)], 2);
        return frames(data);
    });
}

} // namespace fakeplc

/*
 * Keeps one process-wide table of clipboard format names and their numbers, which both lookups
 * share under one lock.
 */
#include "tables/grid/GridClipboard.h"

#include <mutex>

namespace {
std::mutex g_formatLock;
std::map<std::string, unsigned>& formats()
{
    static std::map<std::string, unsigned> table;
    return table;
}
} // namespace

unsigned g_fRegisterClipboardFormat(const std::string& name)
{
    std::lock_guard lock(g_formatLock);
    auto& table = formats();
    auto it = table.find(name);
    if (it != table.end()) return it->second;
    // Entries are never removed, so the table size yields unused numbers: 0xC000 first, then
    // 0xC001.
    unsigned number = 0xC000 + static_cast<unsigned>(table.size());
    table.emplace(name, number);
    return number;
}

std::string g_fClipboardFormatName(unsigned format)
{
    std::lock_guard lock(g_formatLock);
    for (const auto& [name, number] : formats())
        if (number == format) return name;
    return {};
}

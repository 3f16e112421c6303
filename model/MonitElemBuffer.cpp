/*
 * Holds one copy of the watched elements, guarded by one mutex, between the code that sets the
 * list and the code that supplies the values. A mode 0 write replaces the list and marks its
 * records not valid; mode 1 writes then fill in values by key, and ReadMonitBuf hands out list and
 * values together. MarkStale withdraws validity but leaves the last values in place.
 */
#include "MonitElemBuffer.h"

int CMonitElemBuffer::WriteMonitBuf(const CSoftAddrMap* map, int mode)
{
    if (!map || (mode != 0 && mode != 1)) return 0;
    std::lock_guard lock(m_mutex);
    if (mode == 0) {
        m_list = *map;
        for (const auto& [key, record] : m_list)
            if (record) record->nValid = 0;
        return 1;
    }
    for (const auto& [key, record] : *map) {
        if (!record) continue;
        if (structSoftAddr* mine = m_list.Lookup(key)) {
            mine->strValue = record->strValue;
            mine->nValid = record->nValid;
        }
    }
    // Counts the write even when no key matched: the number tells that values arrived, not that a
    // record changed.
    ++m_nValueWrites;
    return 1;
}

unsigned CMonitElemBuffer::GetValueWrites() const
{
    std::lock_guard lock(m_mutex);
    return m_nValueWrites;
}

void CMonitElemBuffer::MarkStale()
{
    std::lock_guard lock(m_mutex);
    for (const auto& [key, record] : m_list)
        if (record) record->nValid = 0;
}

int CMonitElemBuffer::ReadMonitBuf(CSoftAddrMap* map) const
{
    if (!map) return 0;
    std::lock_guard lock(m_mutex);
    *map = m_list;
    return 1;
}

void CMonitElemBuffer::ClearBuffer()
{
    std::lock_guard lock(m_mutex);
    m_list.FreeAllElements();
}

int CMonitElemBuffer::GetCount() const
{
    std::lock_guard lock(m_mutex);
    return m_list.GetCount();
}

void CMonitElemBuffer::SetState(int state)
{
    std::lock_guard lock(m_mutex);
    m_nState = state;
}

int CMonitElemBuffer::GetState() const
{
    std::lock_guard lock(m_mutex);
    return m_nState;
}

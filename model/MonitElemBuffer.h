#pragma once
// The watch buffer: the elements the active editor watches and the values
// last read from the PLC. The UI thread's timers fill the watch list and
// take the values back; the communication worker reads the list for the
// registration and stores the values it reads. Every operation takes the
// buffer's own lock for that operation only, never across a PLC exchange.

#include <mutex>

#include "SoftAddr.h"

class CMonitElemBuffer {
public:
    // mode 0: the map becomes the watch list (a copy; values not yet valid).
    // mode 1: the map holds values read from the PLC; they go into the watch
    // list's records of the same key (records the list does not hold are
    // passed over). 0 for no map or another mode, else 1.
    int WriteMonitBuf(const CSoftAddrMap* map, int mode);
    // Copies the watch list with its types and values into map (replacing its content).
    int ReadMonitBuf(CSoftAddrMap* map) const;
    void ClearBuffer();
    int GetCount() const;

    // The filling editors set this to 0 before they write a new list.
    void SetState(int state);
    int GetState() const;

    // How many times values came from the PLC (mode 1 writes) so far.
    unsigned GetValueWrites() const;
    // The values no longer stand for the PLC (it stopped answering): every
    // record becomes not valid until the next values come.
    void MarkStale();

private:
    mutable std::mutex m_mutex;
    CSoftAddrMap m_list;
    int m_nState = 0;
    unsigned m_nValueWrites = 0;
};

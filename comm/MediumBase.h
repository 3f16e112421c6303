#pragma once
// A link to a PLC as the protocols see it: open and close, count and read
// the received bytes, discard them, write. The TCP media look like a serial
// line to the protocols.

#include <cstddef>
#include <cstdint>

class CMediumBase {
public:
    virtual ~CMediumBase() = default;

    virtual int Open() = 0;  // 1 open, 0 not
    virtual int Close() = 0; // 1
    virtual size_t BytesWaiting() { return 0; }
    virtual size_t Read(uint8_t* buffer, size_t count) { return 0; }
    virtual void Purge() {}
    virtual int IsOpen() { return 1; }
    virtual int GetTimeout() { return 0; }
    virtual int GetPollInterval() { return 0; }
    virtual int GetStation() { return 0; }

    // Blocks for at most timeoutMs until input beyond what BytesWaiting has
    // counted may have arrived (or the link dropped). A medium without a
    // descriptor to wait on just lets the time pass.
    virtual void WaitForInput(int timeoutMs);
};

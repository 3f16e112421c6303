#pragma once
// The part of the communication library's facade that the main frame uses
// today: the protocol version it keeps across runs and the facade's end.
// The communication library replaces this file when it is linked in.

class CComm {
public:
    // The protocol version (1 or 2) that selects command codes.
    static inline int m_nPLCVersion = 1;
    // Ends the library's single instance: no worker and no link exist yet.
    static void Destroy() {}
    // Closes the frame-protocol link; 0 when there is none.
    static long CloseCPPSerialPort() { return 0; }
};

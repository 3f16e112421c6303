#pragma once
// IModemLines: the two modem control lines of a serial port, DTR (ours) and
// DCD (the modem's carrier detect). A serial port drives its terminal
// device's lines unless it was given other lines, as a test does for a
// pseudo-terminal, which has none.

class IModemLines {
public:
    virtual ~IModemLines() = default;
    // Raises or drops DTR; false when the line refused.
    virtual bool SetDTR(bool on) = 0;
    // True while the modem reports a carrier.
    virtual bool Carrier() = 0;
};

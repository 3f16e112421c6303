#pragma once
// The PLC's serial ports as the system block keeps them: which protocol each
// of the three CPU ports runs, and one settings record per port and protocol.
// A port keeps all four records at all times; choosing another protocol
// leaves the record of the one given up as it was.

#include <cstdint>

// The protocol of a serial port. 0 is the programming-port protocol on port
// 0 and "no protocol" on ports 1 and 2.
enum EnumPortType : int32_t {
    PORTTYPE_PROGRAM = 0,
    PORTTYPE_FREE = 1,
    PORTTYPE_MODBUS = 2,
    PORTTYPE_QXBUS = 3,
};

// One protocol's settings of one serial port. The format word's low byte is
// the line format (baud, parity, data and stop bits), its high byte the
// protocol's flags with the protocol itself in bits 13-15. The fields behind
// the station mean what the protocol makes of them:
//   free port: start and end character, inter-character and inter-frame time-out;
//   Modbus:    master time-out and retries;
//   QXbus:     retries, refresh mode (wStart), additional delay in ms (wEnd)
//              and the most stations polled (wCharTimeout).
struct structSerialPortSetting {
    uint16_t wTag = 0;        // the PLC's record number: 9 port 0, 10 port 1, 16 port 2
    uint16_t wFormat = 0;
    uint16_t wStation = 0;
    uint32_t dwTimeout = 0;   // ms
    uint16_t wRetries = 0;
    uint16_t wStart = 0;
    uint16_t wEnd = 0;
    uint16_t wCharTimeout = 0;
    uint16_t wFrameTimeout = 0;

    structSerialPortSetting() = default;
    // A new record holds its protocol's factory settings.
    structSerialPortSetting(uint16_t tag, EnumPortType type) : wTag(tag)
    {
        switch (type) {
        case PORTTYPE_FREE: // 9600, no parity, 8 data bits, 1 stop bit, inter-frame time-out 200 ms
            wFormat = 0x2402;
            wFrameTimeout = 200;
            break;
        case PORTTYPE_MODBUS: // 9600, even parity, RTU slave, station 1
            wFormat = 0x4022;
            wStation = 1;
            dwTimeout = 1000;
            break;
        case PORTTYPE_QXBUS: // 38400, even parity, station 0, mode 3, 8 stations, 3 retries
            wFormat = 0x6020;
            wRetries = 3;
            wStart = 3;
            wCharTimeout = 8;
            break;
        case PORTTYPE_PROGRAM:
            break;
        }
    }
    bool operator==(const structSerialPortSetting& other) const = default;
};

// The three CPU ports: the protocol of each (a stored value outside 0-3 is
// kept as it is) and each port's four records, in the order of the
// protocols 0, 3, 2 and 1.
struct structCommPorts {
    static constexpr int k_nPorts = 3;
    int32_t nProtocol[k_nPorts] = {0, 0, 0};
    structSerialPortSetting Records[k_nPorts][4];

    static constexpr uint16_t Tag(int port) { return port == 0 ? 9 : port == 1 ? 10 : 16; }
    // The position of a protocol's record among a port's four.
    static constexpr int RecordIndex(EnumPortType type)
    {
        return type == PORTTYPE_PROGRAM ? 0 : type == PORTTYPE_QXBUS ? 1 : type == PORTTYPE_MODBUS ? 2 : 3;
    }
    static constexpr EnumPortType k_recordOrder[4] = {PORTTYPE_PROGRAM, PORTTYPE_QXBUS, PORTTYPE_MODBUS,
                                                      PORTTYPE_FREE};

    structCommPorts()
    {
        for (int port = 0; port < k_nPorts; ++port)
            for (int i = 0; i < 4; ++i)
                Records[port][i] = structSerialPortSetting(Tag(port), k_recordOrder[i]);
    }
    structSerialPortSetting& Record(int port, EnumPortType type) { return Records[port][RecordIndex(type)]; }
    const structSerialPortSetting& Record(int port, EnumPortType type) const
    {
        return Records[port][RecordIndex(type)];
    }
    // The record the PLC runs on a port: its protocol's, or protocol 0's for
    // a protocol outside 0-3.
    const structSerialPortSetting& Active(int port) const
    {
        const int32_t p = nProtocol[port];
        return Record(port, p >= 0 && p <= 3 ? static_cast<EnumPortType>(p) : PORTTYPE_PROGRAM);
    }
    bool operator==(const structCommPorts& other) const = default;
};

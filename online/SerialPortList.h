#pragma once
// The serial ports the PC offers, for the port combo boxes of the link
// settings. Each entry is a port number shown as "COM%d" with its device:
// /dev/ttyS<k> is COM<k+1> (the library's own numbering), /dev/ttyUSB<k>
// COM<101+k>, /dev/ttyACM<k> COM<201+k> (as g_fSerialDeviceForPort maps them
// back), any other device COM<301+i> in the
// order listed. The devices come from a source the caller may replace.

#include <functional>
#include <string>
#include <vector>

class CSerialPortList {
public:
    struct structEntry {
        int nPort = 0;
        std::string strText;   // "COM3"
        std::string strDevice; // "/dev/ttyS2"
    };
    using DeviceSource = std::function<std::vector<std::string>()>;

    // The default source: the /dev/ttyS*, /dev/ttyUSB* and /dev/ttyACM* that exist.
    static std::vector<std::string> SystemDevices();
    // Installs the source every new list reads (empty: the default).
    static void SetDeviceSource(DeviceSource source);

    CSerialPortList() { Refresh(); }
    void Refresh();

    const std::vector<structEntry>& Entries() const { return m_entries; }
    // The index of the entry whose text is "COM%d" of the port; -1 when none.
    int Find(int port) const;
    // The port number read back from an entry's text (the number after "COM").
    static int PortOfText(const std::string& text);

private:
    std::vector<structEntry> m_entries;
};

#pragma once
// A pseudo-terminal pair for the tests' peers: the peer serves the master
// side, the library opens the slave path as its serial port.

#include <string>

namespace testpty {

// One end of a pty pair: the master descriptor, the slave path, and a slave
// descriptor kept open so that the line never hangs up between opens.
class CPtyPair {
public:
    CPtyPair();
    ~CPtyPair();
    bool Valid() const { return m_master >= 0; }
    int Master() const { return m_master; }
    const std::string& SlavePath() const { return m_slavePath; }
    int SlaveFd() const { return m_slave; }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
};

} // namespace testpty

/*
 * Opens a pseudo-terminal master and then its slave in raw mode, closing both in the destructor; a
 * failure before the slave path is known leaves the master at -1, so Valid() returns false.
 */
#include "PtyPair.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace testpty {

CPtyPair::CPtyPair()
{
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return;
    char name[128];
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        return;
    }
    m_master = master;
    m_slavePath = name;
    // O_NOCTTY keeps the line from becoming the process's controlling terminal.
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (m_slave >= 0) {
        termios io{};
        ::tcgetattr(m_slave, &io);
        ::cfmakeraw(&io);
        ::tcsetattr(m_slave, TCSANOW, &io);
    }
}

CPtyPair::~CPtyPair()
{
    if (m_slave >= 0) ::close(m_slave);
    if (m_master >= 0) ::close(m_master);
}

} // namespace testpty

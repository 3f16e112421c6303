#include "SerialTermios.h"

speed_t g_fBaudToSpeed(int baud)
{
    switch (baud) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;
    }
}

bool g_fSerialToTermios(const structSerialInfo& settings, termios& io)
{
    speed_t speed = g_fBaudToSpeed(settings.nBaudRate);
    if (speed == B0) return false;
    tcflag_t size;
    switch (settings.nDataBits) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: return false;
    }
    tcflag_t parity;
    switch (settings.nParity) {
    case 0: parity = 0; break;
    case 1: parity = PARENB | PARODD; break;
    case 2: parity = PARENB; break;
    case 3: parity = PARENB | CMSPAR | PARODD; break; // mark
    case 4: parity = PARENB | CMSPAR; break;          // space
    default: return false;
    }

    // Raw transfer: no line editing, no translation, no echo, no flow control.
    io.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON
                                         | IXOFF | IXANY | INPCK);
    io.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    io.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    io.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    io.c_cflag |= size | parity | CLOCAL | CREAD;
    if (settings.nStopBits == 2) io.c_cflag |= CSTOPB;
    io.c_cc[VMIN] = 0;
    io.c_cc[VTIME] = 0;
    cfsetispeed(&io, speed);
    cfsetospeed(&io, speed);
    return true;
}

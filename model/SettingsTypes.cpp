#include "SettingsTypes.h"

#include <cstdio>

void LOGFONT::SetFaceName(const std::string& name)
{
    lfFaceName.fill('\0');
    size_t n = std::min(name.size(), lfFaceName.size() - 1);
    // Step back over continuation bytes so the name stays valid UTF-8.
    while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(lfFaceName.data(), name.data(), n);
}

std::string g_fIPAddressToText(uint32_t address)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", (address >> 24) & 0xFF, (address >> 16) & 0xFF,
                  (address >> 8) & 0xFF, address & 0xFF);
    return buf;
}

bool g_fTextToIPAddress(const std::string& text, uint32_t& address)
{
    unsigned a, b, c, d;
    char tail;
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4)
        return false;
    if (a > 255 || b > 255 || c > 255 || d > 255)
        return false;
    address = (a << 24) | (b << 16) | (c << 8) | d;
    return true;
}

#include "RAMDBLine.h"

#include <cctype>
#include <cstdlib>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

bool g_fFormatRAMDBLine(std::string& line)
{
    size_t i = 0;
    const size_t n = line.size();
    while (i < n && isBlank(line[i])) ++i;
    if (i >= n) return false;
    const char area = static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
    if (area != 'D' && area != 'R') return false;
    ++i;
    const size_t addrStart = i;
    while (i < n && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    if (i == addrStart || i - addrStart > 9) return false;
    const long address = std::strtol(line.substr(addrStart, i - addrStart).c_str(), nullptr, 10);
    const size_t gap = i;
    while (i < n && isBlank(line[i])) ++i;
    if (i == gap) return false;
    bool negative = false;
    if (i < n && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
    const size_t valueStart = i;
    while (i < n && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    if (i == valueStart || i - valueStart > 9) return false;
    long value = std::strtol(line.substr(valueStart, i - valueStart).c_str(), nullptr, 10);
    if (negative) value = -value;
    if (value < -32768 || value > 65535) return false;
    while (i < n && (isBlank(line[i]) || line[i] == '\r')) ++i;
    if (i < n && line[i] == '\n') ++i;
    if (i != n) return false;
    line = std::string(1, area) + std::to_string(address) + "\t\t" + std::to_string(value) + "\n";
    return true;
}

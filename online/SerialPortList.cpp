/*
 * Turns the serial devices of the machine into numbered port entries. Refresh takes the device
 * paths from the installed source, or from a scan of /dev when there is none, and gives each a
 * port number by its name pattern. The source is shared by all lists and guarded by a mutex; the
 * entries belong to one list.
 */
#include "online/SerialPortList.h"

#include <glob.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace {
std::mutex g_sourceMutex;
CSerialPortList::DeviceSource g_source;

// The number after prefix in device, or -1.
int numberAfter(const std::string& device, const std::string& prefix)
{
    // A device equal to the bare prefix has no number and is refused along with foreign names. For
    // example "/dev/ttyUSB3" with prefix "/dev/ttyUSB" leaves "3".
    if (device.size() <= prefix.size() || device.compare(0, prefix.size(), prefix) != 0) return -1;
    const std::string rest = device.substr(prefix.size());
    // At most four digits pass, which keeps atoi well inside the range of int.
    if (!std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }) || rest.size() > 4)
        return -1;
    return std::atoi(rest.c_str());
}
} // namespace

std::vector<std::string> CSerialPortList::SystemDevices()
{
    std::vector<std::string> out;
    for (const char* pattern : {"/dev/ttyS[0-9]*", "/dev/ttyUSB[0-9]*", "/dev/ttyACM[0-9]*"}) {
        glob_t found{};
        if (::glob(pattern, 0, nullptr, &found) == 0) {
            std::vector<std::string> some(found.gl_pathv, found.gl_pathv + found.gl_pathc);
            // Shorter names go first, so ttyS2 comes before ttyS10, which plain text order would
            // reverse.
            std::sort(some.begin(), some.end(), [](const std::string& a, const std::string& b) {
                return a.size() != b.size() ? a.size() < b.size() : a < b;
            });
            out.insert(out.end(), some.begin(), some.end());
        }
        ::globfree(&found);
    }
    return out;
}

// Lists that already exist keep their entries until their next Refresh.
void CSerialPortList::SetDeviceSource(DeviceSource source)
{
    std::lock_guard lock(g_sourceMutex);
    g_source = std::move(source);
}

void CSerialPortList::Refresh()
{
    // The source is copied under the lock and called after it is released, so a source that itself
    // calls SetDeviceSource does not deadlock.
    DeviceSource source;
    {
        std::lock_guard lock(g_sourceMutex);
        source = g_source;
    }
    const std::vector<std::string> devices = source ? source() : SystemDevices();
    m_entries.clear();
    int other = 0;
    for (const std::string& device : devices) {
        int port;
        // The limit of 100 keeps the number ranges apart: ttyS gives 1 to 100, ttyUSB 101 to 200,
        // ttyACM 201 to 300. ttyS100 therefore falls through to the numbers from 301.
        if (int k = numberAfter(device, "/dev/ttyS"); k >= 0 && k < 100) port = k + 1;
        else if (int u = numberAfter(device, "/dev/ttyUSB"); u >= 0 && u < 100) port = 101 + u;
        else if (int a = numberAfter(device, "/dev/ttyACM"); a >= 0 && a < 100) port = 201 + a;
        else port = 301 + other++;
        // Find searches the entries added so far, so of two devices with the same port number the
        // first listed stays.
        if (Find(port) >= 0) continue;
        m_entries.push_back({port, "COM" + std::to_string(port), device});
    }
}

int CSerialPortList::Find(int port) const
{
    const std::string text = "COM" + std::to_string(port);
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].strText == text) return static_cast<int>(i);
    return -1;
}

int CSerialPortList::PortOfText(const std::string& text)
{
    // Skips three characters without checking that they are "COM": "COM12" gives 12, and a text of
    // three characters or fewer gives 0.
    return text.size() > 3 ? std::atoi(text.c_str() + 3) : 0;
}

#include "online/ProcessPorts.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <set>
#include <signal.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// The inodes of the sockets among the process's open descriptors.
std::set<unsigned long> socketInodes(int pid)
{
    std::set<unsigned long> inodes;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return inodes;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        char target[128] = {};
        const ssize_t n = ::readlink((folder + "/" + entry->d_name).c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        unsigned long inode = 0;
        if (std::sscanf(target, "socket:[%lu]", &inode) == 1) inodes.insert(inode);
    }
    ::closedir(dir);
    return inodes;
}

} // namespace

bool g_fProcessRunning(int pid)
{
    if (pid <= 0 || ::kill(pid, 0) != 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // The state follows the program name in brackets, which may hold blanks.
    const size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return false;
    const char state = line[close + 2];
    return state != 'Z' && state != 'X';
}

int g_fListeningPortOf(int pid)
{
    if (!g_fProcessRunning(pid)) return 0;
    const std::set<unsigned long> inodes = socketInodes(pid);
    if (inodes.empty()) return 0;
    std::ifstream table("/proc/" + std::to_string(pid) + "/net/tcp");
    std::string line;
    std::getline(table, line); // the heading
    while (std::getline(table, line)) {
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
        unsigned long inode = 0;
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode))
            continue;
        if (state != "0A" || !inodes.count(inode)) continue; // 0A: listening
        const size_t colon = local.find(':');
        if (colon == std::string::npos) continue;
        const long port = std::strtol(local.c_str() + colon + 1, nullptr, 16);
        if (port > 0 && port <= 65535) return static_cast<int>(port);
    }
    return 0;
}

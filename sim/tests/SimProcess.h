#pragma once
// The Sim program in a child process, for tests: its port from the line it
// prints, its error output in a file, its end by SIGTERM.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace simtest {

// The Sim program in a child process: its port from the line it prints,
// its error output in a file.
class CSimProcess {
public:
    CSimProcess(const std::vector<std::string>& args, const std::string& configDir, const std::string& errFile)
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        std::vector<std::string> argStore{"Sim"};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envStore{"TARVIK_CONFIG_DIR=" + configDir};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "TARVIK_CONFIG_DIR=", 18) != 0)
                envStore.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : envStore)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string program = std::string(TARVIK_BIN_DIR) + "/Sim";
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], 1);
            if (err >= 0)
                dup2(err, 2);
            close(out[0]);
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        if (err >= 0)
            close(err);
        close(out[1]);
        std::string line;
        for (int i = 0; i < 500 && line.find('\n') == std::string::npos; ++i) {
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                char b[128];
                const ssize_t n = read(out[0], b, sizeof b);
                if (n <= 0)
                    break;
                line.append(b, static_cast<size_t>(n));
            }
        }
        close(out[0]);
        const size_t colon = line.rfind(':');
        if (colon != std::string::npos)
            m_nPort = static_cast<uint16_t>(std::stoi(line.substr(colon + 1)));
    }
    ~CSimProcess() { End(); }
    uint16_t Port() const { return m_nPort; }
    // SIGTERM and the exit status; true for a clean end.
    bool End()
    {
        if (m_pid <= 0)
            return false;
        kill(m_pid, SIGTERM);
        int status = 0;
        const bool ended = waitpid(m_pid, &status, 0) == m_pid;
        m_pid = -1;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t m_pid = -1;
    uint16_t m_nPort = 0;
};

} // namespace simtest

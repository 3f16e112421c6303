// Sim: the headless simulated PLC. Listens on 127.0.0.1 for the programming
// tool and serves it with the frame protocol until it is told to end
// (SIGINT or SIGTERM); the flash image lives in the user data folder.
// NAME is the simulated model: the file name or the module name of its
// model library in the configuration folder (TARVIK_CONFIG_DIR, or Config
// beside the program), whose element areas and product code the simulated
// PLC takes.
//
//   Sim [--port N] [--data DIR] [--model NAME]

#include "sim/host/SimHostApp.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_nEnd = 0;

void OnSignal(int) { g_nEnd = 1; }

bool ParsePort(const char* text, uint16_t& port)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!text[0] || *end || value < 0 || value > 65535)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

int Usage()
{
    std::fprintf(stderr, "usage: Sim [--port N] [--data DIR] [--model NAME]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    sim::structSimOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return Usage();
        if (arg == "--port") {
            if (!ParsePort(argv[++i], options.nPort))
                return Usage();
        } else if (arg == "--data") {
            options.strDataDir = argv[++i];
        } else if (arg == "--model") {
            options.strModel = argv[++i];
        } else {
            return Usage();
        }
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    sim::CSimHostApp app;
    std::string error;
    if (!app.Start(options, &error)) {
        std::fprintf(stderr, "Sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("Sim listening on 127.0.0.1:%u\n", static_cast<unsigned>(app.Port()));
    std::fflush(stdout);
    while (!g_nEnd)
        usleep(100 * 1000);
    app.Stop();
    return 0;
}

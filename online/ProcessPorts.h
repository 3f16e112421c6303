#pragma once
// What a process started here is doing, read from the kernel's process
// table: whether it still runs, and the loopback TCP port it listens on.
// The simulator command uses it to reach only the simulator it started.

// True while the process runs (false once it ended, a zombie included).
bool g_fProcessRunning(int pid);
// The TCP port on which the process holds a listening socket (IPv4), or 0.
int g_fListeningPortOf(int pid);

#pragma once
// How the IDE processes of a two-IDE road test meet: flag files in a shared
// folder (TARVIK_TWO_IDE_DIR), each raised once, and the numbers each reports.

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

inline std::string g_fTwoIDEEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

inline std::string g_fTwoIDEFlag(const std::string& name) { return g_fTwoIDEEnv("TARVIK_TWO_IDE_DIR") + "/" + name; }

// A flag with a value of its own ("1" when it only says that something happened).
inline void g_fTwoIDERaise(const std::string& name, const std::string& value = "1")
{
    std::ofstream(g_fTwoIDEFlag(name)) << value << "\n";
}

inline std::string g_fTwoIDEValue(const std::string& name)
{
    std::ifstream in(g_fTwoIDEFlag(name));
    std::string value;
    std::getline(in, value);
    return value;
}

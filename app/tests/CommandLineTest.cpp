/*
 * Checks the command line in two stages: g_fParseCommandLine names the request, and
 * g_fStartupCommand reduces it to opening a file or doing nothing.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, OnlyAPlainProjectPathOpensAProject)
{
    struct Case {
        std::vector<std::string> args;
        EnumShellCommand parsed;
        EnumShellCommand startup;
        std::string file;
    };
    using E = EnumShellCommand;
    // "-pt" with two names parses as FilePrintTo but starts as FileNothing with no file. After
    // "--" a leading dash belongs to the name, and an unknown switch such as "-nologo" is skipped.
    const Case cases[] = {
        {{}, E::FileNew, E::FileNothing, ""},
        {{"/home/u/p/demo.tvp"}, E::FileOpen, E::FileOpen, "/home/u/p/demo.tvp"},
        {{"-p", "demo.tvp"}, E::FilePrint, E::FileNothing, ""},
        {{"-pt", "demo.tvp", "printer"}, E::FilePrintTo, E::FileNothing, ""},
        {{"-dde"}, E::FileDDE, E::FileNothing, ""},
        {{"-Embedding"}, E::FileDDE, E::FileNothing, ""},
        {{"--regserver"}, E::AppRegister, E::FileNothing, ""},
        {{"-unregserver"}, E::AppUnregister, E::FileNothing, ""},
        {{"--", "-odd name.tvp"}, E::FileOpen, E::FileOpen, "-odd name.tvp"},
        {{"-nologo", "a.tvp"}, E::FileOpen, E::FileOpen, "a.tvp"},
    };
    for (const Case& c : cases) {
        structCommandLine parsed = g_fParseCommandLine(c.args);
        EXPECT_EQ(parsed.nShellCommand, c.parsed) << testing::PrintToString(c.args);
        structCommandLine startup = g_fStartupCommand(parsed);
        EXPECT_EQ(startup.nShellCommand, c.startup) << testing::PrintToString(c.args);
        EXPECT_EQ(startup.strFileName, c.file);
    }
}

} // namespace

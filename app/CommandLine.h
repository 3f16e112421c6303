#pragma once
// The program's command line: one project file to open; nothing else. Options
// start with '-' ("-p file" prints, "-dde", "-embedding" ...); since a path
// may start with '/', a slash never starts an option. Whatever is not a
// plain project path becomes no command at all: no project is opened and no
// empty document is made.

#include <string>
#include <vector>

enum class EnumShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing };

struct structCommandLine {
    EnumShellCommand nShellCommand = EnumShellCommand::FileNew;
    std::string strFileName;
};

// Parses the arguments after the program name, as the shell passes them.
structCommandLine g_fParseCommandLine(const std::vector<std::string>& arguments);
// What start-up does with it: only an open keeps its command.
structCommandLine g_fStartupCommand(const structCommandLine& parsed);

#include "CommandLine.h"

#include "platform/TextCodec.h"

structCommandLine g_fParseCommandLine(const std::vector<std::string>& arguments)
{
    structCommandLine line;
    bool print = false, printTo = false, dde = false, reg = false, unreg = false;
    bool optionsEnded = false;
    for (const std::string& arg : arguments) {
        if (!optionsEnded && arg == "--") { optionsEnded = true; continue; }
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            std::string flag = platform::g_fAsciiLower(arg.substr(arg[1] == '-' ? 2 : 1));
            if (flag == "p") print = true;
            else if (flag == "pt") printTo = true;
            else if (flag == "dde") dde = true;
            else if (flag == "regserver" || flag == "register") reg = true;
            else if (flag == "unregserver" || flag == "unregister") unreg = true;
            else dde = dde || flag == "embedding" || flag == "automation";
            continue;
        }
        if (line.strFileName.empty()) line.strFileName = arg;
    }
    if (reg) line.nShellCommand = EnumShellCommand::AppRegister;
    else if (unreg) line.nShellCommand = EnumShellCommand::AppUnregister;
    else if (dde) line.nShellCommand = EnumShellCommand::FileDDE;
    else if (printTo && !line.strFileName.empty()) line.nShellCommand = EnumShellCommand::FilePrintTo;
    else if (print && !line.strFileName.empty()) line.nShellCommand = EnumShellCommand::FilePrint;
    else if (!line.strFileName.empty()) line.nShellCommand = EnumShellCommand::FileOpen;
    return line;
}

structCommandLine g_fStartupCommand(const structCommandLine& parsed)
{
    if (parsed.nShellCommand == EnumShellCommand::FileOpen) return parsed;
    return structCommandLine{EnumShellCommand::FileNothing, {}};
}

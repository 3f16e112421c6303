#include "OutputLineText.h"

#include "model/ErrorCenter.h"
#include "model/StringTable.h"

namespace {

constexpr unsigned k_nAtCell = 64120;        // "%s(行%d, 列%d)"
constexpr unsigned k_nAtInnerCell = 64121;   // "%s %s 内置(行%d, 列%d)"
constexpr unsigned k_nAtLine = 64122;        // "%s(行%d)"
constexpr unsigned k_nAtUnnamedInner = 64123; // "%s(行%d, 列%d) 内置(行%d, 列%d)"

// The file's name without its folder and extension.
std::string fileTitle(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

std::string number(int value) { return std::to_string(value + 1); }

std::string location(const structErrorMessage& m, const FnProgramName& programName)
{
    if (m.strFile.empty()) return {};
    std::string program = programName ? programName(m.strFile) : std::string();
    if (program.empty()) program = fileTitle(m.strFile);
    switch (m.nPosKind) {
    case ERROR_POS_LD:
        if (m.nLDRow >= 0 && m.nLDCol >= 0)
            return g_fLoadFilledString(k_nAtCell, {program, number(m.nLDRow), number(m.nLDCol)});
        break;
    case ERROR_POS_LD_IN_SFC:
        // The element that owns the inner ladder by its address (the record's
        // argument text), or by its cell when it has none (a transition).
        if (m.nLDRow < 0 || m.nLDCol < 0) return m.strArgument.empty() ? program : program + " " + m.strArgument;
        if (!m.strArgument.empty())
            return g_fLoadFilledString(k_nAtInnerCell,
                                       {program, m.strArgument, number(m.nLDRow), number(m.nLDCol)});
        if (m.nSFCRow >= 0 && m.nSFCCol >= 0)
            return g_fLoadFilledString(k_nAtUnnamedInner, {program, number(m.nSFCRow), number(m.nSFCCol),
                                                           number(m.nLDRow), number(m.nLDCol)});
        break;
    case ERROR_POS_SFC:
        if (m.nSFCRow >= 0 && m.nSFCCol >= 0)
            return g_fLoadFilledString(k_nAtCell, {program, number(m.nSFCRow), number(m.nSFCCol)});
        break;
    case ERROR_POS_IL:
        if (m.nILLine >= 0) return g_fLoadFilledString(k_nAtLine, {program, number(m.nILLine)});
        break;
    default: break;
    }
    return program;
}

} // namespace

std::string g_fOutputLineText(const structErrorMessage& record, const FnProgramName& programName)
{
    if (record.strMessage.empty()) return {};
    std::string line;
    if (!record.strCode.empty()) line = record.strCode + ": ";
    // Banners and summaries of a job carry no code and no place.
    if (!record.strCode.empty()) {
        const std::string where = location(record, programName);
        // A unit's own message may name its program already ("MAIN:主程序为空").
        const bool named = record.strMessage.compare(0, where.size() + 1, where + ":") == 0;
        if (!where.empty() && !named) line += where + ": ";
    }
    return line + record.strMessage;
}

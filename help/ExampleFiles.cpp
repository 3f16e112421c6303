#include "help/ExampleFiles.h"

#include "model/ILData.h"
#include "model/LDData.h"
#include "model/LDGridNotation.h"
#include "model/SFCData.h"
#include "model/SFCElem.h"
#include "model/VarTable.h"
#include "platform/PathUtil.h"

#include <cstdlib>
#include <filesystem>

namespace {

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

// The unit's variables with the addresses the variable pane gives them.
void fillVariables(const structExampleUnit& unit, CLVTList& list)
{
    list.RemoveAll();
    for (const structExampleVariable& variable : unit.vecVariables) {
        CLVTItem item;
        item.strName = variable.strName;
        item.nIOType = variable.nIOType;
        item.nDataType = variable.nDataType;
        list.Add(item);
    }
    list.ReAssignAddress();
}

bool writeChart(const structExampleUnit& unit, const std::string& path, std::string& error)
{
    CSFCData chart;
    if (!g_fParseSFCGrid(joined(unit.vecLines), *chart.GetSFCMap(), &error)) return false;
    for (const auto& [cell, rows] : unit.mapInnerLadders) {
        SFCElemPtr element = chart.GetSFCMap()->Lookup(cell.first, cell.second);
        if (!element || !element->HasInnerLAD()) {
            error = "no element with an inner ladder at " + std::to_string(cell.first) + "," +
                    std::to_string(cell.second);
            return false;
        }
        element->GetLDData()->Clear();
        if (!g_fParseLDGrid(joined(rows), *element->GetLDData(), &error)) return false;
    }
    fillVariables(unit, chart.GetLVTList());
    if (chart.SaveFile(path)) return true;
    error = "cannot write " + path;
    return false;
}

bool writeUnit(const structExampleUnit& unit, const std::string& path, std::string& error)
{
    switch (unit.eLanguage) {
    case EnumExampleLanguage::IL: {
        CILData il;
        il.SetText(joined(unit.vecLines));
        fillVariables(unit, il.GetLVTList());
        if (il.SaveFile(path)) return true;
        break;
    }
    case EnumExampleLanguage::Ladder: {
        CLDData ladder;
        if (!g_fParseLDGrid(joined(unit.vecLines), ladder, &error)) return false;
        fillVariables(unit, ladder.GetLVTList());
        if (ladder.SaveFile(path)) return true;
        break;
    }
    case EnumExampleLanguage::Chart:
        return writeChart(unit, path, error);
    }
    error = "cannot write " + path;
    return false;
}

const char* extension(EnumExampleLanguage language)
{
    switch (language) {
    case EnumExampleLanguage::Ladder: return ".ld";
    case EnumExampleLanguage::Chart: return ".sfc";
    default: return ".il";
    }
}

int fileType(EnumExampleLanguage language)
{
    switch (language) {
    case EnumExampleLanguage::Ladder: return k_nFileLD;
    case EnumExampleLanguage::Chart: return k_nFileSFC;
    default: return k_nFileIL;
    }
}

} // namespace

CExampleFolder::CExampleFolder()
{
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/tarvik-help-XXXXXX";
    if (::mkdtemp(pattern.data())) m_strPath = pattern;
}

CExampleFolder::~CExampleFolder()
{
    if (m_strPath.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(m_strPath, ignored);
}

bool g_fWriteExampleFiles(const std::vector<structExampleUnit>& units, const std::string& folder,
                          FilePropList& files, std::string& error)
{
    files.clear();
    int id = 0;
    for (const structExampleUnit& unit : units) {
        structFileProp file;
        file.nFileID = ++id;
        file.FileType = fileType(unit.eLanguage);
        file.ProgType = unit.nKind;
        file.POUID = unit.nNumber;
        file.Caption = unit.strCaption;
        file.FileName = platform::g_fJoinPath(folder, unit.strCaption + extension(unit.eLanguage));
        if (!writeUnit(unit, file.FileName, error)) {
            error = unit.strCaption + ": " + error;
            return false;
        }
        files.push_back(std::move(file));
    }
    return true;
}

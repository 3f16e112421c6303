/*
 * Splits the text of an existing CALL into name and values, looks up which subroutines can be
 * called and with what parameters, and puts a new line together. The constructor does the
 * splitting and the choice of subroutines; the file list is kept by pointer for Parameters, so it
 * must outlive this object. ValuesForRows takes the stored values apart for the grid, and
 * JoinValues followed by BuildLine makes the reverse trip.
 */
#include "LDCallParams.h"

#include "docview/EditorHost.h"
#include "docview/MDIDocBase.h"
#include "model/ILData.h"
#include "model/LDData.h"
#include "model/SFCData.h"
#include "model/StringHelpers.h"
#include "model/VarTable.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"

#include <algorithm>
#include <memory>

namespace {

constexpr unsigned k_nMsgEmptyValue = 62827;
constexpr unsigned k_nMsgLineFeed = 62826;

} // namespace

CLDCallParams::CLDCallParams(int ownFileId, const FilePropList* files, const std::string& existing)
    : m_strExisting(existing), m_pFiles(files)
{
    // "CALL sub1 D0 D2" gives the name "SUB1" and the values "D0 D2"; "CALL sub1" leaves the
    // values empty, and a text without a blank leaves both empty.
    const size_t first = existing.find(' ');
    if (first != std::string::npos) {
        const std::string rest = existing.substr(first + 1);
        const size_t second = rest.find(' ');
        m_strCalled = platform::g_fAsciiUpper(rest.substr(0, second));
        if (second != std::string::npos) m_strValues = rest.substr(second + 1);
    }
    if (!files) return;
    for (const structFileProp& f : *files)
        if (f.ProgType == k_nProgSubroutine && f.nFileID != ownFileId && !f.Caption.empty())
            m_vecSubs.push_back({f.Caption, f.nFileID});
    // Stable, so files with equal captions keep their order in the project.
    std::stable_sort(m_vecSubs.begin(), m_vecSubs.end(),
                     [](const structSubroutine& a, const structSubroutine& b) { return a.strCaption < b.strCaption; });
}

std::vector<CLDCallParams::structParam> CLDCallParams::ParametersOf(const CLVTList& list)
{
    std::vector<structParam> out;
    for (const CLVTItem* item : list.GetParameters())
        out.push_back({item->strName, item->strAddress, item->GetIOTypeStr(), item->GetDataTypeStr(), item->strComment});
    return out;
}

std::vector<CLDCallParams::structParam> CLDCallParams::Parameters(int fileId) const
{
    if (!m_pFiles) return {};
    const auto entry = std::find_if(m_pFiles->begin(), m_pFiles->end(),
                                    [fileId](const structFileProp& f) { return f.nFileID == fileId; });
    if (entry == m_pFiles->end()) return {};
    IEditorHost* host = g_fEditorHost();
    // An open document without a variable list falls through to the stored file.
    if (CMDIDocBase* open = host ? host->FindOpenDocument(fileId) : nullptr)
        if (CLVTList* list = open->GetLVTList()) return ParametersOf(*list);
    std::string path = entry->FileName;
    // Without a project center the entry's FileName serves as the path unchanged.
    if (CProjCenter* pc = host ? host->ProjectCenter() : nullptr) path = pc->GetFilePath(*entry);
    if (path.empty()) return {};
    // The program read into a temporary object of its kind.
    if (entry->FileType == k_nFileIL) {
        // The data object dies with this branch, so ParametersOf must copy the texts out of its
        // list.
        CILData data;
        if (data.OpenFile(path)) return ParametersOf(data.GetLVTList());
    } else if (entry->FileType == k_nFileLD) {
        CLDData data;
        if (data.OpenFile(path)) return ParametersOf(data.GetLVTList());
    } else if (entry->FileType == k_nFileSFC) {
        CSFCData data;
        if (data.OpenFile(path)) return ParametersOf(data.GetLVTList());
    }
    // An unknown file kind and a failed read both end here with no parameters.
    return {};
}

std::vector<std::string> CLDCallParams::ValuesForRows(int rows) const
{
    std::vector<std::string> out;
    std::string rest = m_strValues;
    bool more = !rest.empty();
    // Each single blank separates: "D0 D2 D4" for two rows gives D0 and D2, while two blanks in a
    // row give an empty value between them, so later values keep their rows.
    while (more && static_cast<int>(out.size()) < rows) {
        const size_t space = rest.find(' ');
        out.push_back(rest.substr(0, space));
        more = space != std::string::npos;
        if (more) rest = rest.substr(space + 1);
    }
    return out;
}

CLDCallParams::structValues CLDCallParams::JoinValues(const std::vector<std::string>& cells)
{
    structValues v;
    for (size_t i = 0; i < cells.size(); ++i) {
        const std::string value = g_fTrim(cells[i]);
        const int row = static_cast<int>(i) + 1;
        const bool lineFeed = value.find_first_of("\r\n") != std::string::npos;
        // The first bad cell ends the check, so just one row is reported. No cells at all is a
        // valid result with empty text.
        if (value.empty() || lineFeed) {
            v.bOk = false;
            v.nBadRow = row;
            v.nMessage = lineFeed ? k_nMsgLineFeed : k_nMsgEmptyValue;
            // Drops the values joined so far, so a refusal carries no partial text.
            v.strText.clear();
            return v;
        }
        v.strText += (v.strText.empty() ? "" : " ") + value;
    }
    return v;
}

std::string CLDCallParams::BuildLine(const std::string& subroutine, const std::string& values)
{
    std::string line = "CALL " + subroutine;
    // A subroutine without parameters gets no trailing blank: "CALL SUB1".
    if (!values.empty()) line += " " + values;
    return line;
}

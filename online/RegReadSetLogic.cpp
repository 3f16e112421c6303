#include "online/RegReadSetLogic.h"

#include "comm/Comm.h"
#include "defs/HWLexer.h"
#include "model/FileProp.h"
#include "model/RAMDBLine.h"
#include "model/TextBaseData.h"
#include "online/CommResultLine.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "project/ProjCenter.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {

std::string localNow()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

std::string binaryDigits(uint32_t value)
{
    if (value == 0) return "0";
    std::string digits;
    for (; value; value >>= 1) digits.insert(digits.begin(), static_cast<char>('0' + (value & 1)));
    return digits;
}

} // namespace

const std::vector<std::string>& CRegReadSetLogic::DisplayTypes()
{
    static const std::vector<std::string> types{"10进制带符号", "10进制无符号", "2进制", "8进制", "16进制"};
    return types;
}

bool CRegReadSetLogic::FormatValue(uint16_t value, const std::string& displayType, std::string& text)
{
    char buffer[64];
    const int16_t signedValue = static_cast<int16_t>(value);
    if (displayType == "10进制带符号") std::snprintf(buffer, sizeof buffer, "%d", signedValue);
    else if (displayType == "10进制无符号") std::snprintf(buffer, sizeof buffer, "%u", static_cast<unsigned>(value));
    else if (displayType == "2进制")
        std::snprintf(buffer, sizeof buffer, "2#%s",
                      binaryDigits(static_cast<uint32_t>(static_cast<int32_t>(signedValue))).c_str());
    else if (displayType == "8进制") std::snprintf(buffer, sizeof buffer, "8#%o", static_cast<unsigned>(value));
    else if (displayType == "16进制") std::snprintf(buffer, sizeof buffer, "16#%x", static_cast<unsigned>(value));
    else return false;
    text = buffer;
    return true;
}

CRegReadSetLogic::CRegReadSetLogic(IHWLexer* hardware) : m_fnNow(localNow)
{
    unsigned numberSystem = 10;
    if (hardware) hardware->GetAddressLimitByName("D", 10, m_nLower, m_nUpper, numberSystem);
}

bool CRegReadSetLogic::OnReadFromRAM(int start, int end)
{
    const long count = static_cast<long>(end) - start + 1;
    if (count > kMaxCount || count < 1) {
        platform::g_fPrompter().Warn("输入了错误的地址范围");
        return false;
    }
    if (start < 0 || static_cast<unsigned>(start) < m_nLower || static_cast<unsigned>(start) > m_nUpper) {
        platform::g_fPrompter().Warn("输入了错误的地址下界");
        return false;
    }
    if (end < 0 || static_cast<unsigned>(end) < m_nLower || static_cast<unsigned>(end) > m_nUpper) {
        platform::g_fPrompter().Warn("输入了错误的地址上界");
        return false;
    }
    std::vector<uint16_t> values(static_cast<size_t>(count), 0);
    uint16_t words = static_cast<uint16_t>(count);
    const int result = CComm::ReadSeriesWordElem("D" + std::to_string(start), words, &values, EXECUTE_WAIT,
                                                 LEVEL_URGENT);
    g_fAddReadResultLine(result, "读取数据寄存器值");
    if (result != comm_result::kSuccess) return false;
    m_nStart = start;
    m_values = std::move(values);
    return true;
}

std::string CRegReadSetLogic::BuildText(bool merge) const
{
    std::string text = merge ? "\n///////////////////////////////////////////////////\n//注意：以下数据为从PLC数据区RAM中读取的数据生成的\n//生成日期："
                             : "\n///////////////////////////////////////////////////\n//注意：本数据为从PLC数据区RAM中读取的数据生成的\n//生成日期：";
    text += m_fnNow() + "\n";
    for (size_t i = 0; i < m_values.size(); ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "D%d\t\t%d\n", m_nStart + static_cast<int>(i),
                      static_cast<int>(static_cast<int16_t>(m_values[i])));
        std::string formatted = line;
        g_fFormatRAMDBLine(formatted);
        text += formatted;
    }
    text += std::string(51, '/') + "\n";
    return text;
}

bool CRegReadSetLogic::writeBlock(CProjCenter& project, bool merge)
{
    if (m_values.empty()) return false;
    const std::string generated = BuildText(merge);
    const structFileProp* found = nullptr;
    for (const structFileProp& entry : project.GetFileList())
        if (entry.FileType == k_nFileDataBlock) {
            found = &entry;
            break;
        }
    if (!found) {
        platform::g_fPrompter().Warn("错误的工程");
        return false;
    }
    const structFileProp old = *found;
    structFileProp entry = old;
    const std::string now = m_fnNow();
    CDBData data;
    if (!entry.FileName.empty()) {
        if (!data.OpenFile(entry.FileName)) {
            platform::g_fPrompter().Warn("数据块文件读取失败：" + data.GetLastError());
            return false;
        }
        data.SetText(merge ? data.GetText() + generated : generated);
        if (!data.SaveFile(entry.FileName)) {
            platform::g_fPrompter().Warn("数据块文件保存失败：" + data.GetLastError());
            return false;
        }
    } else {
        const std::string folder = platform::g_fJoinPath(project.GetProjectFolder(), "\\DATA");
        std::error_code ignored;
        std::filesystem::create_directories(platform::g_fToPosixPath(folder), ignored);
        const std::string path = platform::g_fJoinPath(folder, "\\DatBlock.DB");
        data.SetText(generated);
        if (!data.SaveFile(path)) {
            platform::g_fPrompter().Warn("数据块文件保存失败：" + data.GetLastError());
            return false;
        }
        entry.FileName = path;
        entry.CreateTime = now;
    }
    entry.LastModifyTime = now;
    project.UpdateFileProp(&old, &entry, true);
    platform::g_fPrompter().Inform("数据块生成成功");
    m_bChanged = true;
    m_nFileID = entry.nFileID;
    return true;
}

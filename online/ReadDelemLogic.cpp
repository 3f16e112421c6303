#include "online/ReadDelemLogic.h"

#include "comm/Comm.h"
#include "defs/HWLexer.h"
#include "online/CommResultLine.h"
#include "online/ElemValueFile.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"

CReadDelemLogic::CReadDelemLogic(IHWLexer* hardware)
{
    unsigned numberSystem = 10;
    if (hardware && hardware->GetAddressLimitByName("D", 10, m_nLower, m_nUpper, numberSystem)) {
        m_nStart = m_nLower;
        m_nEnd = m_nUpper;
    }
}

bool CReadDelemLogic::OnOK()
{
    if (m_nStart < m_nLower || m_nStart > m_nUpper) {
        platform::g_fPrompter().Warn("输入了错误的地址下界");
        return false;
    }
    // A reversed range is refused like an end outside the model's range.
    if (m_nEnd < m_nLower || m_nEnd > m_nUpper || m_nEnd < m_nStart || m_nEnd - m_nStart >= 0xFFFF) {
        platform::g_fPrompter().Warn("输入了错误的地址上界");
        return false;
    }
    structElemValueFile file;
    file.nFirst = m_nStart;
    file.nLast = m_nEnd;
    uint16_t count = static_cast<uint16_t>(m_nEnd - m_nStart + 1);
    file.values.assign(count, 0);
    const int result = CComm::ReadSeriesWordElem("D" + std::to_string(m_nStart), count, &file.values, EXECUTE_WAIT,
                                                 LEVEL_URGENT);
    g_fAddReadResultLine(result, "读取数据寄存器值");
    if (result != comm_result::kSuccess) return false;
    if (!g_fWriteElemValueFile(platform::g_fToPosixPath(m_strPath), file)) {
        platform::g_fPrompter().Warn("文件打开失败！");
        return false;
    }
    return true;
}

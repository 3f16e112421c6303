#include "online/WrtElemLogic.h"

#include "comm/Comm.h"
#include "comm/ElemCmdResult.h"
#include "defs/HWLexer.h"
#include "online/ElemValueFile.h"
#include "model/FileHelpers.h"
#include "online/OnlineFrame.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"

#include <memory>

namespace {

std::string listText(const CSoftAddrMap* map)
{
    std::string text;
    if (!map) return text;
    for (const auto& [key, record] : *map) {
        if (!record) continue;
        if (!text.empty()) text += ",";
        text += record->strName;
    }
    return text;
}

} // namespace

CWrtElemLogic::CWrtElemLogic(IHWLexer* hardware, IOnlineFrame& frame, platform::TargetId target)
    : m_frame(frame), m_target(target)
{
    unsigned numberSystem = 10;
    m_bHasRange = hardware && hardware->GetAddressLimitByName("D", 10, m_nLower, m_nUpper, numberSystem);
}

bool CWrtElemLogic::OnRestore()
{
    if (m_nOutstanding) return false;
    structElemValueFile file;
    std::string why;
    if (!g_fFileExists(platform::g_fToPosixPath(m_strPath))) {
        platform::g_fPrompter().Warn("文件打开失败！");
        return false;
    }
    if (!g_fReadElemValueFile(platform::g_fToPosixPath(m_strPath), file, &why)
        || (m_bHasRange && (file.nFirst < m_nLower || file.nLast > m_nUpper))) {
        platform::g_fPrompter().Warn("备份文件内容与其地址范围不符，无法恢复");
        return false;
    }
    auto batch = std::make_unique<CSoftAddrMap>();
    auto send = [&] {
        if (batch->IsEmpty()) return;
        ++m_nOutstanding;
        CComm::WriteElemValue(std::move(batch), m_target, std::make_unique<CSoftAddrMap>(), EXECUTE_POST,
                              LEVEL_NORMAL);
        batch = std::make_unique<CSoftAddrMap>();
    };
    for (uint32_t n = file.nFirst; n <= file.nLast; ++n) {
        if ((n % kBatchBreak == 0 && n != 0) || batch->GetCount() >= kMaxListCount) send();
        structSoftAddr record;
        record.strName = "D" + std::to_string(n);
        record.strValue = std::to_string(file.values[n - file.nFirst]);
        record.nType = softaddr::kWord;
        batch->AddElem(record);
    }
    send();
    return m_nOutstanding > 0;
}

void CWrtElemLogic::OnWriteResult(CSoftAddrMap* second, structElemCmdResult* record)
{
    std::unique_ptr<CSoftAddrMap> secondOwned(second);
    std::unique_ptr<structElemCmdResult> recordOwned(record);
    std::unique_ptr<CSoftAddrMap> elements(record ? record->pElemMap : nullptr);
    if (m_nOutstanding > 0) --m_nOutstanding;
    if (!record) return;
    const bool many = record->nCmdCode == 124 || record->nCmdCode == 85;
    if (record->nResult == comm_result::kSuccess) {
        if (many) m_frame.ReportCommResult(comm_result::kSuccess, "写入");
        return;
    }
    std::string text = listText(elements.get());
    const std::string secondText = listText(second);
    if (!secondText.empty()) text = text.empty() ? secondText : text + "," + secondText;
    // A failed single-element write is reported too: a failure never goes unseen.
    m_frame.ReportCommResult(record->nResult, "写入", text, std::string(), 1);
}

bool CWrtElemLogic::OnMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message != comm_msg::kElemCmdResult) return false;
    OnWriteResult(reinterpret_cast<CSoftAddrMap*>(wParam), reinterpret_cast<structElemCmdResult*>(lParam));
    return true;
}

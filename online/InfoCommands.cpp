/*
 * Each command here goes from a CComm read through a CModelLexer to a finished model or row list,
 * and last to the runner. The lexer sits in an inner block, so its hardware reader is gone when
 * the runner starts, and what the runner receives must not depend on it. The two Can functions
 * answer from the open project and the data centre without touching the link.
 */
#include "online/InfoCommands.h"

#include "comm/Comm.h"
#include "model/DCenter.h"
#include "online/ModelLexer.h"
#include "online/OnlineFrame.h"
#include "online/PCLinkState.h"
#include "project/ProjCenter.h"

CInfoCommands::CInfoCommands(IOnlineFrame& frame, std::string configFolder)
    : m_frame(frame), m_strConfigFolder(std::move(configFolder))
{
}

void CInfoCommands::OnPLCInfo(const PLCInfoRunner& run)
{
    structPLCInfo info;
    const int32_t result = CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT);
    if (result != comm_result::kSuccess) {
        m_frame.ReportCommResult(result, k_strOperation);
        return;
    }
    // Optional, because the model is built inside the block that holds the reader but has to
    // outlive it.
    std::optional<CPLCInfoModel> model;
    {
        CModelLexer lexer(info.ProductCode(), m_strConfigFolder);
        model.emplace(info, lexer.Get(), lexer.ModelName(),
                      m_frame.LinkState().GoesToSimulator());
    } // the reader is released before the dialog opens
    if (run) run(*model);
}

void CInfoCommands::OnPLCErrorHistory(const ErrHistoryRunner& run)
{
    structPLCInfo info;
    std::vector<uint16_t> words(CPLCErrHistory::k_nWordCount, 0);
    const int32_t infoResult = CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT);
    uint16_t count = CPLCErrHistory::k_nWordCount;
    const int32_t wordsResult =
        CComm::ReadSeriesWordElem(CPLCErrHistory::StartElement(), count, &words, EXECUTE_WAIT, LEVEL_URGENT);
    // One failed read does not end the command. It stops only when both fail, and the line then
    // carries the result of the information read.
    if (infoResult != comm_result::kSuccess && wordsResult != comm_result::kSuccess) {
        m_frame.ReportCommResult(infoResult, k_strOperation);
        return;
    }
    // Pads a short answer with zeros, so BuildRows gets at least k_nWordCount words.
    if (words.size() < static_cast<size_t>(CPLCErrHistory::k_nWordCount)) words.resize(CPLCErrHistory::k_nWordCount, 0);
    std::vector<CPLCErrHistory::Row> rows;
    {
        CModelLexer lexer(info.ProductCode(), m_strConfigFolder);
        rows = CPLCErrHistory::BuildRows(words, lexer.Get());
    }
    if (run) run(rows);
}

void CInfoCommands::OnInverterInfo(const MDIInfoRunner& run)
{
    structMDIInfo info;
    const int32_t result = CComm::GetMDIInfo(&info, EXECUTE_WAIT, LEVEL_URGENT);
    if (result != comm_result::kSuccess) {
        m_frame.ReportCommResult(result, k_strOperation);
        return;
    }
    std::optional<CMDIInfoModel> model;
    {
        CModelLexer lexer(CMDIInfoModel::k_nInverterProductCode, m_strConfigFolder);
        model.emplace(info, lexer.Get());
    }
    if (run) run(*model);
}

bool CInfoCommands::CanShowErrorHistory() const
{
    CProjCenter* project = m_frame.ProjectCenter();
    // Without a project the answer is false, as for a project of another model.
    return project && project->GetPLCModel() == "QX320";
}

bool CInfoCommands::CanShowInverterInfo() const
{
    CDCenter* data = m_frame.DataCenter();
    return !data || data->GetModCharacter().MenuVQCUPRG != 0;
}

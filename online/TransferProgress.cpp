#include "TransferProgress.h"

#include <algorithm>

#include "CommResultReport.h"
#include "CommandCode.h"
#include "OnlineFrame.h"
#include "PCLinkState.h"
#include "comm/Comm.h"
#include "model/FileHelpers.h"
#include "model/StringTable.h"
#include "model/UCodeCrypt.h"
#include "platform/Prompter.h"

namespace {
// String table entries of a download that did not go through.
constexpr unsigned k_nTextDownloadCancelled = 64310;
constexpr unsigned k_nTextProgramIncomplete = 64311;
constexpr unsigned k_nTextProgramMaybeIncomplete = 64312;
} // namespace

CTransferProgress::CTransferProgress(const structTransferChoice& choice, std::string projectFolder,
                                     IOnlineFrame* frame)
    : m_choice(choice), m_strProject(std::move(projectFolder)), m_pFrame(frame)
{
    if (m_choice.bProgram && m_choice.bNoPersist) m_choice.bPersist = 0;
    if (!m_choice.bDataBlock) m_choice.bDataBlockSource = 0;
    m_nTotal = (m_choice.bProgram ? 2 : 0) + (m_choice.bGVT ? 1 : 0) + (m_choice.bSystemBlock ? 1 : 0)
             + (m_choice.bLCD ? 1 : 0) + (m_choice.bDataBlock ? (m_choice.bDataBlockSource ? 2 : 1) : 0);
    if (IsDownload() && !m_choice.bNoPersist && m_choice.bPersist) ++m_nTotal;
    m_astrSteps.resize(static_cast<size_t>(m_nTotal));
    m_window = platform::CMessagePort::Instance().Register(
        [this](uint32_t message, platform::WPARAM wParam, platform::LPARAM) -> platform::LRESULT {
            if (message == comm_msg::kTransferResult && !IsFinished()) OnFileDone(static_cast<int>(wParam));
            return 0;
        });
}

CTransferProgress::~CTransferProgress() { platform::CMessagePort::Instance().Unregister(m_window); }

std::string CTransferProgress::folder(const char* name) const { return m_strProject + "/" + name + "/"; }

void CTransferProgress::OnInitDialog()
{
    m_nPercent = 0;
    if (IsDownload())
        doDownload();
    else if (IsUpload())
        doUpload();
    if (!m_astrSteps.empty()) showStep(0);
    m_bTimer = true;
    if (!IsDownload() && !IsUpload()) {
        // Nothing was queued: no answer will come.
        m_bTimer = false;
        finish(k_nIDCANCEL, "错误的命令");
        return;
    }
    if (m_fnChanged) m_fnChanged();
}

void CTransferProgress::Cancel()
{
    if (IsFinished() || m_bPersisting) return;
    CComm::GiveUpTransfers(m_window);
    m_bCancelled = true;
    // Now no transfer answers any more; those that answered before the
    // cancel, not yet taken in, still count for what the PLC holds.
    platform::CMessagePort::Instance().ProcessPendingFor(m_window);
    m_bAllOK = 0;
    report(comm_result::kCancelled, IsUpload() ? "上载" : "下载");
    // An upload given up leaves nothing behind; a download leaves the PLC with part of its files.
    finish(k_nIDCANCEL, IsDownload() ? g_fLoadString(k_nTextDownloadCancelled) + "\n" + incompleteNote() : "");
}

void CTransferProgress::queueDownload(const std::string& path, EnumCmd code, const char* step)
{
    if (m_nNextStep < m_astrSteps.size()) m_astrSteps[m_nNextStep++] = step;
    CComm::Download(path, code, m_window, EXECUTE_POST, LEVEL_NORMAL);
}

void CTransferProgress::queueUpload(const std::string& path, EnumCmd code, const char* step)
{
    if (m_nNextStep < m_astrSteps.size()) m_astrSteps[m_nNextStep++] = step;
    CComm::Upload(path, code, m_window, EXECUTE_POST, LEVEL_NORMAL);
}

void CTransferProgress::doDownload()
{
    const std::string release = folder("Release");
    // The decrypted copies go where this IDE may write (not into a project opened read-only).
    const std::string temp = g_fWorkingCopyFolder(m_strProject) + "/";
    if (m_choice.bProgram) {
        // A copy left from an earlier download must never stand in for a
        // program that can no longer be decrypted: that transfer then fails.
        g_fSafeDelFile(temp + "PLCAPP.UCD");
        CUCodeCrypt::UCodeDecrypt(release + "PLCAPP.UCD", temp + "PLCAPP.UCD");
        queueDownload(temp + "PLCAPP.UCD", g_fCommandCode(93, 33), "程序块");
        queueDownload(release + "PLCAPP.POU", g_fCommandCode(96, 73), "程序信息表");
    }
    if (m_choice.bGVT) queueDownload(release + "PLCAPP.GVT", g_fCommandCode(97, 74), "全局变量表");
    if (m_choice.bSystemBlock) queueDownload(release + "PLCAPP.SSC", g_fCommandCode(94, 34), "系统块");
    if (m_choice.bDataBlock) {
        g_fSafeDelFile(temp + "PLCAPP.DB");
        CUCodeCrypt::UCodeDecrypt(release + "PLCAPP.DB", temp + "PLCAPP.DB");
        queueDownload(temp + "PLCAPP.DB", g_fCommandCode(95, 35), "数据块");
        if (m_choice.bDataBlockSource) queueDownload(release + "DatBlock.DB", g_fCommandCode(98, 75), "数据块源文件");
    }
    if (m_choice.bLCD) queueDownload(release + "PLCAPP.LCD", 156, "LCD");
    if (m_nNextStep + 1 == m_astrSteps.size()) m_astrSteps[m_nNextStep++] = "固化";
}

void CTransferProgress::doUpload()
{
    const std::string upload = folder("UpLoad");
    if (m_choice.bProgram) {
        queueUpload(upload + "PLCAPP.UCD", g_fCommandCode(99, 76), "程序块");
        queueUpload(upload + "PLCAPP.POU", g_fCommandCode(102, 79), "程序信息表");
    }
    if (m_choice.bGVT) queueUpload(upload + "PLCAPP.GVT", g_fCommandCode(103, 80), "全局变量表");
    if (m_choice.bSystemBlock) queueUpload(upload + "PLCAPP.SSC", g_fCommandCode(100, 77), "系统块");
    if (m_choice.bDataBlock) {
        if (m_choice.bDataBlockSource) queueUpload(upload + "DatBlock.DB", g_fCommandCode(104, 81), "数据块源文件");
        queueUpload(upload + "PLCAPP.DB", g_fCommandCode(101, 78), "数据块");
    }
}

void CTransferProgress::showStep(int index)
{
    const std::string format = IsUpload() ? "正在上载" : "正在下载";
    m_strStep = format + m_astrSteps[static_cast<size_t>(index)] + "，请等待 ... ...";
}

void CTransferProgress::setPercent(int percent)
{
    m_nPercent = percent;
    m_strPercent = std::to_string(percent) + "%";
}

void CTransferProgress::finish(int code, const std::string& failure)
{
    m_bTimer = false;
    if (!failure.empty()) platform::g_fPrompter().Warn(failure);
    m_nEndCode = code;
    if (m_fnChanged) m_fnChanged();
    if (m_fnFinished) m_fnFinished(code);
}

void CTransferProgress::OnFileDone(int result)
{
    ++m_nDone;
    if (result == comm_result::kSuccess) {
        if (m_nDone < static_cast<int>(m_astrSteps.size())) showStep(m_nDone);
        setPercent(100 / m_nTotal * m_nDone);
    } else {
        m_bAllOK = 0;
        // The answers come in the order the files were queued.
        m_failures.emplace_back(static_cast<size_t>(m_nDone - 1), result);
    }
    if (m_fnChanged) m_fnChanged();
    // An answer taken in while cancelling is counted, and nothing follows it.
    if (m_bCancelled) return;

    if (IsUpload()) {
        if (m_nDone != m_nTotal) return;
        if (m_bAllOK) {
            setPercent(100);
            m_bPauseAtEnd = true;
            finish(k_nIDOK, "");
        } else {
            finish(k_nIDOK, failure("上载失败"));
        }
        return;
    }
    if (!IsDownload()) {
        finish(k_nIDCANCEL, "错误的命令");
        return;
    }
    const bool persistStep = !m_choice.bNoPersist && m_choice.bPersist;
    if (!persistStep) {
        if (m_nDone != m_nTotal) return;
        if (!m_bAllOK) {
            failDownload();
            return;
        }
    } else {
        if (m_nDone + 1 != m_nTotal) return;
        if (!m_bAllOK) {
            failDownload();
            return;
        }
        m_bPersisting = true;
        const int persisted = CComm::SingleCommand(g_fCommandCode(129, 90), 0, EXECUTE_WAIT, LEVEL_URGENT);
        m_bPersisting = false;
        m_bTimer = false;
        if (persisted != comm_result::kSuccess) {
            m_bAllOK = 0;
            m_failures.emplace_back(static_cast<size_t>(m_nTotal - 1), persisted);
            failDownload();
            return;
        }
    }
    setPercent(100);
    m_bPauseAtEnd = true;
    finish(k_nIDOK, "");
}

void CTransferProgress::report(int result, const std::string& operation)
{
    if (m_pFrame)
        m_pFrame->ReportCommResult(result, operation);
    else
        g_fReportCommResult(result, operation, "", "", 0);
}

bool CTransferProgress::simLinkLost() const { return m_pFrame && g_fSimLinkStillLost(m_pFrame->LinkState()); }

void CTransferProgress::failDownload() { finish(k_nIDCANCEL, failure("下载失败") + "\n" + incompleteNote()); }

std::string CTransferProgress::failure(const char* verdict)
{
    // String 64301: a program the simulated PLC refused.
    constexpr unsigned k_nTextSimRefusal = 64301;
    std::string text = verdict;
    // Every file after the link went failed for that one reason, which was said when it happened.
    if (simLinkLost()) return text + "\n" + g_fCommResultText(comm_report::kSimLost, "");
    const std::string direction = IsUpload() ? "上载" : "下载";
    for (const auto& [step, result] : m_failures) {
        const std::string& name = step < m_astrSteps.size() ? m_astrSteps[step] : std::string();
        // The closing step is the persisting itself, every other a file's transfer.
        const std::string operation = step + 1 == m_astrSteps.size() && name == "固化" ? name : direction + name;
        text += "\n" + g_fCommResultText(result, operation);
        report(result, operation);
        // The simulated PLC answers a program it cannot run with a refusal.
        if (IsDownload() && m_choice.bSimulatedPLC && m_choice.bProgram && step == 0 &&
            result != comm_result::kTimeout && result != comm_result::kNotOpen)
            text += "\n" + g_fLoadString(k_nTextSimRefusal);
    }
    return text;
}

std::string CTransferProgress::incompleteNote() const
{
    // The answers come in the order the files were queued: the first m_nDone
    // steps answered, those among them without a failure went through.
    std::string taken, missing;
    for (size_t step = 0; step < m_astrSteps.size(); ++step) {
        const bool failed = std::any_of(m_failures.begin(), m_failures.end(),
                                        [step](const auto& failure) { return failure.first == step; });
        std::string& list = static_cast<int>(step) < m_nDone && !failed ? taken : missing;
        list += (list.empty() ? "" : "、") + m_astrSteps[step];
    }
    const std::string target = m_choice.bOperationBox ? "操作盒" : "PLC";
    if (taken.empty()) return g_fLoadFilledString(k_nTextProgramMaybeIncomplete, {target});
    return g_fLoadFilledString(k_nTextProgramIncomplete, {target, taken, missing});
}

void CTransferProgress::OnTimer()
{
    if (!m_bTimer) return;
    if (++m_nTicks > 299) {
        m_nTicks = 0;
        setPercent(m_nPercent + 1);
    }
    if (m_fnChanged) m_fnChanged();
}

int g_fRunProgressUntilDone(CTransferProgress& progress)
{
    progress.OnInitDialog();
    while (!progress.IsFinished()) {
        platform::CMessagePort::Instance().WaitAndProcess(10);
        progress.OnTimer();
    }
    return progress.EndCode();
}

/*
 * Sends the operating commands to the PLC: run, stop, reset, the erasing commands, clearing errors
 * and setting the box name and count. Each command goes through blocking, urgent calls, and its
 * result code is reported through the frame. Run states that are read or brought about are passed
 * to RunStateFound, so that the frame can tell a commanded stop from one the PLC made itself.
 * Dialogs and the online-modify steps come in as hooks; a missing dialog hook counts as a cancel.
 * Erasing needs a stopped PLC, a confirmation and a passed validation dialog, in that order.
 */
#include "PLCControl.h"

#include "CommandCode.h"
#include "ControlTexts.h"
#include "KeptPasswords.h"
#include "OnlineFrame.h"
#include "PCLinkState.h"
#include "RunErrorText.h"

#include "comm/Comm.h"
#include "comm/CommRecords.h"
#include "defs/HWLexer.h"
#include "model/ErrorCenter.h"
#include "model/DCenter.h"
#include "platform/Prompter.h"

#include <cctype>
#include <chrono>
#include <thread>

namespace {

using platform::EnumPromptAnswer;
using platform::EnumPromptButtons;
using platform::EnumPromptIcon;

// The two numbers before the text are the pair handed to g_fCommandCode, which picks the code to
// send. The text names the operation in the result report.
constexpr structErasingCommand k_erasing[] = {
    {EnumErasingCommand::Format, 32887, 83, 57, "格式化PLC"},
    {EnumErasingCommand::RestoreDefaults, 33009, 81, 55, "清除PLC中的系统配置"},
    {EnumErasingCommand::ClearElements, 32885, 78, 72, "PLC内元件值清零"},
    {EnumErasingCommand::ClearProgram, 32886, 80, 54, "清除用户程序"},
    {EnumErasingCommand::ClearDataBlock, 32978, 82, 56, "清除PLC中的数据块"},
    {EnumErasingCommand::ClearLCD, 33144, 157, 157, "清除LCD文件"},
};

// Replaces the first %s only and does not scan the inserted value, so a percent sign in it is
// harmless. A format without %s comes back unchanged.
std::string fill(const char* format, const std::string& value)
{
    const std::string text = format;
    const size_t at = text.find("%s");
    if (at == std::string::npos) return text;
    return text.substr(0, at) + value + text.substr(at + 2);
}

platform::IPrompter& prompter() { return platform::g_fPrompter(); }

bool askYesNo(const std::string& text)
{
    return prompter().Message(text, EnumPromptIcon::Question, EnumPromptButtons::YesNo, EnumPromptAnswer::Yes)
        == EnumPromptAnswer::Yes;
}

bool askOkCancel(const std::string& text)
{
    return prompter().Message(text, EnumPromptIcon::Question, EnumPromptButtons::OkCancel, EnumPromptAnswer::Ok)
        == EnumPromptAnswer::Ok;
}

int single(EnumCmd code) { return CComm::SingleCommand(code, 0, EXECUTE_WAIT, LEVEL_URGENT); }

// Reads the run state, which the frame then knows; a failed read is reported and gives false.
bool readState(IOnlineFrame& frame, EnumPLCState& state)
{
    const int result = CComm::GetVKRState(&state, 0, EXECUTE_WAIT, LEVEL_URGENT);
    if (result == comm_result::kSuccess) {
        frame.RunStateFound(state, false);
        return true;
    }
    frame.ReportCommResult(result, control_text::kReadState);
    return false;
}

bool inOutOnline(IOnlineFrame& frame)
{
    CDCenter* centre = frame.DataCenter();
    return centre && centre->GetModCharacter().InOutOnline != 0;
}

// Raises the question guard for as long as it lives.
class CGuard {
public:
    // Keeps a reference to the function, not a copy, so the function must outlive the guard. An
    // empty function makes the guard do nothing.
    explicit CGuard(const std::function<void(int)>& set) : m_set(set) { if (m_set) m_set(1); }
    ~CGuard() { if (m_set) m_set(0); }
    CGuard(const CGuard&) = delete;
    CGuard& operator=(const CGuard&) = delete;

private:
    const std::function<void(int)>& m_set;
};

} // namespace

// Every kind needs a row in the table: one without a row gets the first, which is Format.
const structErasingCommand& g_fErasingCommand(EnumErasingCommand kind)
{
    for (const auto& entry : k_erasing)
        if (entry.nKind == kind) return entry;
    return k_erasing[0];
}

CPLCControl::CPLCControl(IOnlineFrame& frame, structPLCControlHooks hooks) : m_frame(frame), m_hooks(std::move(hooks))
{
}

// True means that the PLC may be worked on: it was not running, or the stop command succeeded. A
// failed read, a declined question or a failed command gives false, and the two failures are
// already reported, so callers need not report them again.
bool CPLCControl::StopPLCIfRunning(IOnlineFrame& frame, bool ask)
{
    EnumPLCState state = PLC_STOP;
    if (!readState(frame, state)) return false;
    // Any state other than RUN passes without a command or a question.
    if (state != PLC_RUN) return true;
    if (ask && !askOkCancel(control_text::kStopRunning)) return false;
    const int result = single(g_fCommandCode(85, 59));
    if (result == comm_result::kSuccess) {
        // Marked as commanded, so the frame does not take this stop for a fault and ask for a run
        // error.
        frame.RunStateFound(PLC_STOP, true);
        return true;
    }
    frame.ReportCommResult(result, control_text::kStop);
    return false;
}

bool CPLCControl::RunPLCIfStopped(IOnlineFrame& frame)
{
    EnumPLCState state = PLC_STOP;
    if (!readState(frame, state)) return false;
    // Only a plain STOP leads to the question and the run command; any other state read counts as
    // good enough.
    if (state != PLC_STOP) return true;
    if (!askOkCancel(control_text::kRunStopped)) return false;
    const int result = single(g_fCommandCode(84, 58));
    if (result == comm_result::kSuccess) {
        frame.RunStateFound(PLC_RUN, true);
        return true;
    }
    frame.ReportCommResult(result, control_text::kRun);
    return false;
}

void CPLCControl::OnPLCRun()
{
    if (!askYesNo(fill(control_text::kSetState, control_text::kRun))) return;
    const int result = single(g_fCommandCode(84, 58));
    // Checked before the report, so that a refusal gives one message box and no output line as
    // well.
    if (result == comm_result::kRunRefused) {
        // The mode switch holds the PLC: a message, no output line.
        prompter().Message(control_text::kModeSwitchOff, EnumPromptIcon::Warning);
        return;
    }
    if (result == comm_result::kSuccess) m_frame.RunStateFound(PLC_RUN, true);
    m_frame.ReportCommResult(result, control_text::kRun);
    if (result == comm_result::kSuccess) {
        // An error in the program shows only after it has run for a while, so the check waits. The
        // calling thread blocks meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(k_nRunSettleMs));
        CheckRunError();
    }
}

// Gives -1 when the PLC's information cannot be read, 0 without an error, otherwise the code it
// has put on the communication page.
int CPLCControl::CheckRunError()
{
    structPLCInfo info;
    if (CComm::GetVKRInfo(&info, EXECUTE_WAIT, LEVEL_URGENT) != comm_result::kSuccess) return -1;
    // The execution error first (it stops the program), then the system error.
    const int code = info.wData[4] != 0 ? info.wData[4] : info.wData[3];
    if (code == 0) return 0;
    std::string text;
    CDCenter* data = m_frame.DataCenter();
    IHWLexer* hardware = data ? data->GetHardwareLexer() : nullptr;
    const bool simulated = m_frame.LinkState().GoesToSimulator();
    if (!g_fRunErrorDescription(hardware, simulated, code, text)) text = control_text::kUnknownError;
    // Not every run error stops the PLC: what it does now tells.
    EnumPLCState state = PLC_STOP;
    const bool stateRead = CComm::GetVKRState(&state, 0, EXECUTE_WAIT, LEVEL_URGENT) == comm_result::kSuccess
                           && (state == PLC_RUN || state == PLC_STOP);
    // Passed as commanded although it was read: a stop passed as read could make the frame ask for
    // the run error again, while this call is already reporting it.
    if (stateRead) m_frame.RunStateFound(state, true);
    // An unreadable or unknown state takes the wording for a stop.
    std::string line = stateRead && state == PLC_RUN ? control_text::kRunErrorGoesOn : control_text::kRunErrorStop;
    // The number goes in before the description, so a %d inside the description is not mistaken
    // for the placeholder.
    if (const size_t at = line.find("%d"); at != std::string::npos) line.replace(at, 2, std::to_string(code));
    if (const size_t at = line.find("%s"); at != std::string::npos) line.replace(at, 2, text);
    auto* record = new structErrorMessage;
    record->strMessage = line;
    record->nKind = 1;
    record->nDisplayPage = ERROR_PAGE_COMM;
    CErrorCenter::AddMessage(record);
    return code;
}

void CPLCControl::OnPLCStop()
{
    // Held to the end of the function, so it covers the solidify question and the hooks too, and
    // drops on every early return.
    CGuard guard(m_hooks.fnSetQuestionGuard);
    if (!askYesNo(fill(control_text::kSetState, control_text::kStop))) return;
    if (m_frame.IsOnlineModify() && !askYesNo(control_text::kLeaveOnlineModify)) return;
    const int result = single(g_fCommandCode(85, 59));
    if (result == comm_result::kSuccess) m_frame.RunStateFound(PLC_STOP, true);
    m_frame.ReportCommResult(result, control_text::kStop);
    // Online modify ends whatever the stop gave.
    if (m_frame.IsOnlineModify()) {
        // Solidifying comes before online modify is left, and is offered only for models with
        // InOutOnline set.
        if (inOutOnline(m_frame) && askYesNo(control_text::kAskSolidify) && m_hooks.fnSolidifyProgram)
            m_hooks.fnSolidifyProgram();
        if (m_hooks.fnSetOnlineModifyState) m_hooks.fnSetOnlineModifyState(false);
    }
}

void CPLCControl::OnPLCReset()
{
    if (prompter().Message(control_text::kAskReset, EnumPromptIcon::Question, EnumPromptButtons::YesNo,
                           EnumPromptAnswer::Yes)
        == EnumPromptAnswer::No)
        return;
    m_frame.ReportCommResult(single(g_fCommandCode(86, 60)), control_text::kReset);
}

// Each step can end the command before anything is erased. The PLC stays stopped after a later
// cancel and also after the erasing; nothing here starts it again.
void CPLCControl::RunErasing(EnumErasingCommand kind)
{
    const structErasingCommand& entry = g_fErasingCommand(kind);
    if (!m_frame.StopPLCIfRunning(true)) return;
    if (!askOkCancel(control_text::kDataLoss)) return;
    const CValidateCode code(m_hooks.fnRandom);
    if (!m_hooks.fnRunValidateDlg || !m_hooks.fnRunValidateDlg(code)) return;
    // The code is chosen after the dialogs, just before sending.
    const int result = single(g_fCommandCode(entry.nCodeV1, entry.nCodeV2));
    // A formatted PLC has no passwords any more: the kept ones are void.
    if (kind == EnumErasingCommand::Format && result == comm_result::kSuccess) g_fClearKeptPasswords();
    m_frame.ReportCommResult(result, entry.strOperation);
}

void CPLCControl::OnClearPLCErrors()
{
    m_frame.ReportCommResult(single(g_fCommandCode(132, 118)), control_text::kClearPLCErrors);
}

void CPLCControl::OnClearInverterErrors()
{
    // Sent as one fixed code, with no pair to choose from.
    m_frame.ReportCommResult(single(139), control_text::kClearInverterErrors);
}

// Returns 0 for a valid name, otherwise a number telling the reason, with length tested first:
// "12g" gives 63403, "12g45" gives 63402, and "0a1b2" passes as "0A1B2". The name is changed to
// upper case even when it is rejected.
unsigned CPLCControl::CheckBoxName(std::string& name)
{
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name.size() != 5) return 63403;
    for (char c : name)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return 63402;
    return 0;
}

// Blanks and tabs around the number are ignored, so " 42 " reaches the range check as 42, while "4
// 2", "+5" and an empty text fail. The count is written only on success.
bool CPLCControl::ParseBoxCount(const std::string& text, unsigned& count)
{
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos) return false;
    const std::string digits = text.substr(first, last - first + 1);
    // Nine digits give at most 999999999, which fits a 32-bit unsigned long, so stoul cannot
    // throw.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long value = std::stoul(digits);
    if (!IsValidBoxCount(value)) return false;
    count = static_cast<unsigned>(value);
    return true;
}

void CPLCControl::OnBoxName()
{
    std::string name = "00000";
    if (!m_hooks.fnRunBoxNameDlg || !m_hooks.fnRunBoxNameDlg(control_text::kBoxNamePrompt, name)) return;
    if (!IsValidBoxName(name)) return; // the dialog accepts nothing else
    // CheckPassword serves as the carrier here: it sends a text along with the command code, which
    // SingleCommand as used above does not.
    m_frame.ReportCommResult(CComm::CheckPassword(155, name, EXECUTE_WAIT, LEVEL_URGENT), control_text::kBoxName);
}

void CPLCControl::OnBoxDownloadCount()
{
    unsigned count = 1;
    if (!m_hooks.fnRunBoxCountDlg || !m_hooks.fnRunBoxCountDlg(control_text::kBoxCountPrompt, count)) return;
    if (!IsValidBoxCount(count)) return;
    // The count travels as decimal text, 12 as "12".
    m_frame.ReportCommResult(CComm::CheckPassword(151, std::to_string(count), EXECUTE_WAIT, LEVEL_URGENT),
                             control_text::kBoxCount);
}

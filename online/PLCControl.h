#pragma once
// CPLCControl: the PLC menu's control commands (run, stop, reset, the
// erasing commands, clearing of error records, the operation-box settings)
// and the two state services every online operation uses: stop a running
// PLC, run a stopped one. Each command goes through the CComm facade in wait
// mode at the urgent level and reports its result on the output pane through
// the frame; questions go through g_fPrompter(), the dialogs through the
// runners of structPLCControlHooks.

#include "ValidateCode.h"

#include <functional>
#include <string>

class IOnlineFrame;

// The commands that erase data in the PLC.
enum class EnumErasingCommand { Format, RestoreDefaults, ClearElements, ClearProgram, ClearDataBlock, ClearLCD };

struct structErasingCommand {
    EnumErasingCommand nKind;
    int nCommandId;      // menu command
    int nCodeV1, nCodeV2; // command code per protocol version
    const char* strOperation; // operation text in the report
};
// The erasing commands in menu order (the operation box's format shares the format's entry).
const structErasingCommand& g_fErasingCommand(EnumErasingCommand kind);

// What the control commands need of the frame beyond IOnlineFrame.
struct structPLCControlHooks {
    // Runs the confirmation-code dialog; true on OK.
    ValidateDlgRunner fnRunValidateDlg;
    // The random source of the confirmation code (empty: seeded with the time).
    CValidateCode::RandomSource fnRandom;
    // The question guard of the run-state notification.
    std::function<void(int raised)> fnSetQuestionGuard;
    // Persists the PLC's program; leaves or enters online modify.
    std::function<void()> fnSolidifyProgram;
    std::function<void(bool on)> fnSetOnlineModifyState;
    // Asks for a text (prompt, initial text, in/out); false on cancel. The
    // operation-box name and count dialogs.
    std::function<bool(const std::string& prompt, std::string& name)> fnRunBoxNameDlg;
    std::function<bool(const std::string& prompt, unsigned& count)> fnRunBoxCountDlg;
};

class CPLCControl {
public:
    CPLCControl(IOnlineFrame& frame, structPLCControlHooks hooks);

    // The PLC stopped (asking first when wanted); true when it is stopped afterwards.
    static bool StopPLCIfRunning(IOnlineFrame& frame, bool ask);
    // The PLC running (asking first); true when it runs afterwards.
    static bool RunPLCIfStopped(IOnlineFrame& frame);

    void OnPLCRun();
    // After a RUN, and whenever the PLC is found stopped by itself: when the
    // PLC tells of a run error, the output pane says which, with the model's
    // text for it, and whether the PLC stopped on it or runs on (an error
    // such as an operand out of range does not stop it); the run state known
    // to the frame follows. The error's code (0 none, -1 the information
    // could not be read).
    int CheckRunError();
    // How long the PLC is given to run its first scans before it is asked.
    static constexpr int k_nRunSettleMs = 200;
    void OnPLCStop();
    void OnPLCReset();
    // Stop when running, the data-loss question, the confirmation code, the command, the report.
    void RunErasing(EnumErasingCommand kind);
    void OnClearPLCErrors();
    void OnClearInverterErrors();
    void OnBoxName();
    void OnBoxDownloadCount();

    // The operation box's name: exactly five characters 0-9 or A-F (upper-cased in place).
    static bool IsValidBoxName(std::string& name) { return CheckBoxName(name) == 0; }
    // Upper-cases the name and answers 0 when it is valid, else the message that
    // refuses it: 63403 for a length other than 5, 63402 for another character.
    static unsigned CheckBoxName(std::string& name);
    // The operation box's download count: 1 to 65536. It travels as decimal
    // text, so 65536 needs no 16-bit field.
    static bool IsValidBoxCount(unsigned long count) { return count >= 1 && count <= 65536; }
    // The count as typed: an unsigned decimal number (blanks around it allowed) in range.
    static bool ParseBoxCount(const std::string& text, unsigned& count);

private:
    IOnlineFrame& m_frame;
    structPLCControlHooks m_hooks;
};

#pragma once
// The frame's PC link commands: serial configuration (32892), close port
// (33092) and the PLC port's baud rate (33108), over the frame's link state.

#include "model/SettingsTypes.h"
#include "online/CommConfig.h"

#include <functional>

class ILinkControl;
class IOnlineFrame;

class CPCLinkCommands {
public:
    // Runs the configuration dialog modally; true for IDOK.
    using CommConfigRunner = std::function<bool(CCommConfig&)>;

    CPCLinkCommands(IOnlineFrame& frame, ILinkControl& link);

    // 32892: the configuration dialog on copies of the frame's state; the
    // state then goes to the library and to the settings store.
    void OnCommConfig(const CommConfigRunner& runConfig, const CCommConfig::CommSetRunner& runCommSet,
                      const CCommConfig::CommMSetRunner& runCommMSet);
    bool CanCommConfig() const;
    // 33092.
    void OnClosePort();
    // 33108: finds the PLC port's rate and offers it to the PC.
    void OnPLCBaudRate();
    bool CanPLCBaudRate() const;

    // The probe: the rate the PLC answered at (or the last one tried) and the last request's result.
    struct structProbe {
        int nResult = 0;
        int nBaud = 0;
    };
    structProbe SetPCBaud();

private:
    // After a lost simulator link: the user chose a link, so commands may open it again.
    void releaseLostLink();

    IOnlineFrame& m_frame;
    ILinkControl& m_link;
};

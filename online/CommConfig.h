#pragma once
// The communication configuration (dialog "通讯配置"): the choice between the
// frame protocol on the programming port and Modbus RTU, each with its
// settings dialog. The view shows the state here and forwards the clicks.

#include "model/SettingsTypes.h"

#include <functional>
#include <string>

class CCommMSet;
class CCommSet;
class ILinkControl;
class IOnlineFrame;

class CCommConfig {
public:
    // Runners of the two settings dialogs: true when they ended with IDOK.
    using CommSetRunner = std::function<bool(CCommSet&)>;
    using CommMSetRunner = std::function<bool(CCommMSet&)>;

    CCommConfig(structSerialInfo* serial, structMSerialInfo* modbus, int* protocol, IOnlineFrame& frame,
                ILinkControl& link, CommSetRunner runCommSet, CommMSetRunner runCommMSet);

    void Init();
    // A radio button was clicked (0 frame protocol, 1 Modbus).
    void SelectProtocol(int protocol);
    // "编程口设置" and "Modbus设置": true when the dialog closes as if OK was pressed.
    bool OnCommSet();
    bool OnCommMSet();
    // OK: writes the protocol that the radio group shows.
    void OnOK();

    int m_nSelected = 0;
    bool m_bCppRadioEnabled = true;
    bool m_bModbusRadioEnabled = true;
    bool m_bCppButtonEnabled = true;
    bool m_bModbusButtonEnabled = false;
    std::string m_strHint;

    // Whether the open project's model speaks the frame protocol on its programming port.
    static bool ModelHasProgrammingPort(IOnlineFrame& frame);

private:
    structSerialInfo* m_pSerial;
    structMSerialInfo* m_pModbus;
    int* m_pProtocol;
    IOnlineFrame& m_frame;
    ILinkControl& m_link;
    CommSetRunner m_runCommSet;
    CommMSetRunner m_runCommMSet;
};

#pragma once
// CCommPSPage: the logic of the system-block page "通讯口", on which the user
// picks the protocol of each of the PLC's three serial ports (0, 1 and 2)
// and opens the settings dialog of the chosen protocol. The page edits its
// own copy of the ports; the dialogs it opens edit records of that copy, so
// the sheet's Cancel drops them too. OK checks the QXbus choices and then
// writes the copy back whole.

#include "model/ModCharacter.h"
#include "model/SerialPortSetting.h"
#include "model/StringIds.h"
#include "sysblock/SysBlockPage.h"

#include <string>

class CCommPSPage : public CSysBlockPage {
public:
    // The settings buttons of a port, by the protocol they edit.
    enum EnumButton { BUTTON_FREE = 0, BUTTON_MODBUS = 1, BUTTON_QXBUS = 2 };

    // modelName: the project's PLC model; "QXNR-4410KG" (and its
    // second-family twin "RVNR-4410KG") runs only the programming-port
    // protocol on port 0.
    CCommPSPage(const structModCharacter& features, const std::string& modelName);

    unsigned CaptionId() const override { return k_nIdsPageCommPorts; }
    // Ports 0 and 1, and port 2 on a model that has it.
    std::set<EnumSysBlockPart> Parts() const override;
    void Load(const structSysBlockInfo& info) override;
    std::optional<structPageError> Validate() const override;
    void Store(structSysBlockInfo& info) const override;
    // The page has no defaults button: the records have their own.
    void Defaults() override {}

    // The radio of a protocol (0-3) of a port clicked: that protocol's
    // settings button opens, the port's other two close.
    void OnRadio(int port, int protocol);
    int Choice(int port) const { return m_nChoice[port]; }
    bool RadioEnabled(int port, int protocol) const { return m_bRadio[port][protocol]; }
    bool ButtonEnabled(int port, EnumButton button) const { return m_bButton[port][button]; }

    // A settings button: the choices go into the copy, and the dialog edits
    // the copy's record of that protocol. The port kind the dialog gets is
    // 0 for port 0 and 1 for ports 1 and 2.
    structSerialPortSetting& SettingsRecord(int port, EnumPortType protocol);
    static int DialogPortKind(int port) { return port == 0 ? 0 : 1; }

    const structModCharacter& Features() const { return m_features; }
    const structCommPorts& Ports() const { return m_ports; }

private:
    // The protocol each port runs after OK: its choice, or, with nothing
    // chosen, the stored one.
    structCommPorts WithChoices() const;
    void ShowPort(int port, bool available);

    structModCharacter m_features;
    bool m_bOnlyProgramOnPort0;
    structCommPorts m_ports;
    int m_nChoice[3] = {-1, -1, -1};
    bool m_bRadio[3][4] = {};
    bool m_bButton[3][3] = {};
};

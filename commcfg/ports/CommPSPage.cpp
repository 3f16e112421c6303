/*
 * Keeps a working copy of the three ports and works out which protocol radios and settings buttons
 * are open. Load takes the copy and derives that state port by port. OnRadio changes just the
 * choice, which is merged into the copy when SettingsRecord hands out a record, or into the result
 * that Store writes. Store checks nothing itself, so Validate has to pass first.
 */
#include "commcfg/ports/CommPSPage.h"

#include "model/DisplayModel.h"

namespace {

bool IsProgramOnlyModel(const std::string& name)
{
    return g_fIsDisplayModelOrTwin(name);
}

// The settings button of a protocol (-1 for protocol 0, which has none).
int ButtonOf(int protocol)
{
    switch (protocol) {
    case PORTTYPE_FREE: return CCommPSPage::BUTTON_FREE;
    case PORTTYPE_MODBUS: return CCommPSPage::BUTTON_MODBUS;
    case PORTTYPE_QXBUS: return CCommPSPage::BUTTON_QXBUS;
    default: return -1;
    }
}

// The two layer ranges must agree with the codes CHalvbusSet::ModeCode builds, 6 or 10 plus an
// entry of 0-3.
bool IsLayer0(int mode)
{
    return mode >= 6 && mode <= 9;
}

bool IsLayer1(int mode)
{
    return mode >= 10 && mode <= 13;
}

} // namespace

CCommPSPage::CCommPSPage(const structModCharacter& features, const std::string& modelName)
    : m_features(features), m_bOnlyProgramOnPort0(IsProgramOnlyModel(modelName))
{
}

std::set<EnumSysBlockPart> CCommPSPage::Parts() const
{
    std::set<EnumSysBlockPart> parts{SBPART_PORT0, SBPART_PORT1};
    if (m_features.SelfHasCom2 != 0)
        parts.insert(SBPART_PORT2);
    return parts;
}

void CCommPSPage::ShowPort(int port, bool available)
{
    for (bool& radio : m_bRadio[port])
        radio = available;
    for (bool& button : m_bButton[port])
        button = available;
    // -1 means nothing chosen. It remains for an unavailable port and for a stored value outside
    // 0-3, and WithChoices then passes the stored number through, so a 7 is written back as 7.
    m_nChoice[port] = -1;
    if (!available)
        return;
    if (m_features.TolbusSupport == 0)
        m_bRadio[port][PORTTYPE_QXBUS] = m_bButton[port][BUTTON_QXBUS] = false;
    const int32_t stored = m_ports.nProtocol[port];
    if (stored >= 0 && stored <= 3) {
        m_nChoice[port] = stored;
        // Protocol 0 gives -1, which equals no b, so all three buttons close.
        for (int b = 0; b < 3; ++b)
            m_bButton[port][b] = b == ButtonOf(stored);
    }
}

void CCommPSPage::Load(const structSysBlockInfo& info)
{
    m_ports = info.Ports;
    // ShowPort resets every radio of the port, so the restrictions on port 0 have to come after
    // it.
    ShowPort(0, true);
    if (m_features.Com0SupportCPPP == 0)
        m_bRadio[0][PORTTYPE_PROGRAM] = false;
    // After the other rules; the choice and the buttons stay as they are.
    if (m_bOnlyProgramOnPort0)
        m_bRadio[0][PORTTYPE_FREE] = m_bRadio[0][PORTTYPE_MODBUS] = m_bRadio[0][PORTTYPE_QXBUS] = false;
    ShowPort(1, m_features.CommCount != 1);
    ShowPort(2, m_features.SelfHasCom2 != 0);
}

void CCommPSPage::OnRadio(int port, int protocol)
{
    if (port < 0 || port > 2 || protocol < 0 || protocol > 3)
        return;
    m_nChoice[port] = protocol;
    for (int b = 0; b < 3; ++b)
        m_bButton[port][b] = b == ButtonOf(protocol);
}

structCommPorts CCommPSPage::WithChoices() const
{
    structCommPorts ports = m_ports;
    for (int port = 0; port < 3; ++port)
        if (m_nChoice[port] >= 0)
            ports.nProtocol[port] = m_nChoice[port];
    return ports;
}

structSerialPortSetting& CCommPSPage::SettingsRecord(int port, EnumPortType protocol)
{
    // The choices are merged before the reference is taken, and the dialog then writes straight
    // into m_ports. A later Load or call here assigns m_ports as a whole, under any reference
    // still held.
    m_ports = WithChoices();
    return m_ports.Record(port, protocol);
}

std::optional<structPageError> CCommPSPage::Validate() const
{
    // The checks look at what the page shows chosen: a port whose radios are
    // disabled keeps its stored protocol unchecked.
    auto qxbus = [this](int port) { return m_nChoice[port] == PORTTYPE_QXBUS; };
    if (m_features.TolbusSupport == 0 && (qxbus(0) || qxbus(1)))
        return structPageError{62876, {}, -1};
    if (qxbus(0) && qxbus(1) && qxbus(2))
        return structPageError{63315, {}, -1};
    int pair[2] = {-1, -1};
    if (qxbus(0) && qxbus(1))
        pair[0] = 0, pair[1] = 1;
    else if (qxbus(0) && qxbus(2))
        pair[0] = 0, pair[1] = 2;
    else if (qxbus(1) && qxbus(2))
        pair[0] = 1, pair[1] = 2;
    // wStart holds the mode code that CHalvbusSet::OnOK stored. Two QXbus ports must take one
    // layer each: codes 7 and 12 pass in either order, while 7 with 8, or the single-layer 3 with
    // 12, gives 62877.
    if (pair[0] >= 0) {
        const int a = m_ports.Record(pair[0], PORTTYPE_QXBUS).wStart;
        const int b = m_ports.Record(pair[1], PORTTYPE_QXBUS).wStart;
        if (!((IsLayer0(a) && IsLayer1(b)) || (IsLayer1(a) && IsLayer0(b))))
            return structPageError{62877, {}, -1};
    }
    return std::nullopt;
}

void CCommPSPage::Store(structSysBlockInfo& info) const
{
    info.Ports = WithChoices();
}

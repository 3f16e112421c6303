#include "commcfg/can/CCPSPage.h"

#include "model/SysBlockData.h"
#include "platform/Registry.h"

namespace {

constexpr int32_t k_protocols[5] = {CANPROTOCOL_NONE, CANPROTOCOL_FREE, CANPROTOCOL_J1939, CANPROTOCOL_MASTER,
                                    CANPROTOCOL_SLAVE};
constexpr uint8_t k_codes[5] = {0, 1, 4, 5, 6};

} // namespace

int32_t CCPSPage::ProtocolOf(int choice)
{
    return choice >= 0 && choice < 5 ? k_protocols[choice] : CANPROTOCOL_NONE;
}

CCPSPage::CCPSPage(const structModCharacter& features, CSysBlockData* block, structEdsFolders folders)
    : m_features(features), m_pBlock(block), m_folders(std::move(folders))
{
    m_scan = g_fLoadEdsFolders(m_folders, m_catalogue);
}

std::string CCPSPage::TakeEdsNotice() { return g_fTakeEdsNotice(m_scan, platform::CRegistry::CurrentUser()); }

void CCPSPage::Load(const structSysBlockInfo&)
{
    std::string bytes;
    if (m_pBlock && m_pBlock->GetRecord(k_strCanPortsRecord, bytes))
        g_fReadCanPorts(bytes, m_setting);
    for (int port = 0; port < 4; ++port) {
        for (bool& radio : m_bRadio[port])
            radio = false;
        for (bool& button : m_bButton[port])
            button = false;
        m_nChoice[port] = -1;
    }
    const int count = static_cast<int16_t>(m_features.NumberOfCanPort);
    if (count < 1 || count > 4)
        return;
    for (int port = 0; port < count; ++port) {
        m_bRadio[port][CHOICE_NONE] = m_bRadio[port][CHOICE_FREE] = m_bButton[port][BUTTON_FREE] = true;
        if (m_features.CanHaveJ1399 != 0)
            m_bRadio[port][CHOICE_J1939] = m_bButton[port][BUTTON_J1939] = true;
        if (m_features.CanHaveMaster != 0)
            m_bRadio[port][CHOICE_MASTER] = m_bButton[port][BUTTON_MASTER] = true;
        if (m_features.CanHaveSlave != 0)
            m_bRadio[port][CHOICE_SLAVE] = m_bButton[port][BUTTON_SLAVE] = true;
        int choice = CHOICE_NONE;
        bool known = false;
        for (int c = 0; c < 5; ++c)
            if (m_setting.nProtocol[port] == k_protocols[c])
                choice = c, known = true;
        m_nChoice[port] = choice;
        if (known)
            OnRadio(port, choice);
    }
}

void CCPSPage::OnRadio(int port, int choice)
{
    if (port < 0 || port > 3 || choice < 0 || choice > 4)
        return;
    m_nChoice[port] = choice;
    for (int b = 0; b < 4; ++b)
        m_bButton[port][b] = choice != CHOICE_NONE && b == choice - 1;
}

structCanPortSetting CCPSPage::WithChoices() const
{
    structCanPortSetting setting = m_setting;
    for (int port = 0; port < 4; ++port) {
        const int choice = m_nChoice[port];
        if (choice < 0)
            continue;
        setting.nProtocol[port] = k_protocols[choice];
        structCanPortBlock& block = setting.Ports[port];
        uint8_t* flags = choice <= CHOICE_FREE    ? &block.FreePort.byFlags
                         : choice == CHOICE_J1939  ? &block.J1939.byFlags
                         : choice == CHOICE_MASTER ? &block.Master.byFlags
                                                   : &block.Slave.byFlags;
        *flags = static_cast<uint8_t>((*flags & 0x1F) | (k_codes[choice] << 5));
    }
    return setting;
}

structCanPortSetting& CCPSPage::FreePortSetting()
{
    m_setting = WithChoices();
    return m_setting;
}

void CCPSPage::Store(structSysBlockInfo&) const
{
    if (m_pBlock)
        m_pBlock->SetRecord(k_strCanPortsRecord, g_fCanPortsBytes(WithChoices()));
}

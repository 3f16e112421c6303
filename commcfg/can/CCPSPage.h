#pragma once
// CCPSPage: the logic of the system-block page "CAN口设置", on which the user
// picks the protocol of each CAN port (none, free port, J1939, CANopen
// master or slave) and opens its settings. The page edits its own copy of
// the CAN settings; its dialogs edit that copy, so the sheet's Cancel drops
// them too. OK writes the copy back whole, into the project's record of the
// CAN ports.
//
// The page also holds the catalogue of CANopen device descriptions: every
// "*.eds" file (any case) of the configuration folder that loads.

#include "commcfg/EdsFolder.h"
#include "commcfg/can/CanPortSetting.h"
#include "model/ModCharacter.h"
#include "model/StringIds.h"
#include "sysblock/SysBlockPage.h"

#include <map>
#include <memory>
#include <string>

class CSysBlockData;

class CCPSPage : public CSysBlockPage {
public:
    // The radios of a port, by index; their protocol words and the codes
    // they write into their blocks.
    enum EnumChoice { CHOICE_NONE = 0, CHOICE_FREE, CHOICE_J1939, CHOICE_MASTER, CHOICE_SLAVE };
    // The settings buttons of a port.
    enum EnumButton { BUTTON_FREE = 0, BUTTON_J1939, BUTTON_MASTER, BUTTON_SLAVE };

    using Catalogue = EdsFileMap;

    // block: the project's system block, which Load reads and Store writes.
    // folders: where the EDS files are.
    CCPSPage(const structModCharacter& features, CSysBlockData* block, structEdsFolders folders);

    unsigned CaptionId() const override { return k_nIdsPageCanPorts; }
    std::set<EnumSysBlockPart> Parts() const override { return {}; }
    void Load(const structSysBlockInfo& info) override;
    void Store(structSysBlockInfo& info) const override;
    void Defaults() override {}

    void OnRadio(int port, int choice);
    int Choice(int port) const { return m_nChoice[port]; }
    bool RadioEnabled(int port, int choice) const { return m_bRadio[port][choice]; }
    bool ButtonEnabled(int port, EnumButton button) const { return m_bButton[port][button]; }

    // "自由口设置": the choices go into the copy first.
    structCanPortSetting& FreePortSetting();
    // The other buttons work on the copy as it stands.
    structCanPortSetting& Setting() { return m_setting; }

    const Catalogue& EdsCatalogue() const { return m_catalogue; }
    // The master sheet's imports add entries here.
    Catalogue& EdsCatalogue() { return m_catalogue; }
    const structEdsFolders& EdsFolders() const { return m_folders; }
    const structModCharacter& Features() const { return m_features; }
    // What the folder scan left out or named from a file name, told once:
    // the text the first time, "" afterwards.
    std::string TakeEdsNotice();

    static int32_t ProtocolOf(int choice);

private:
    structCanPortSetting WithChoices() const;
    structModCharacter m_features;
    CSysBlockData* m_pBlock;
    structEdsFolders m_folders;
    Catalogue m_catalogue;
    structEdsScan m_scan;
    structCanPortSetting m_setting;
    int m_nChoice[4] = {-1, -1, -1, -1};
    bool m_bRadio[4][5] = {};
    bool m_bButton[4][4] = {};
};

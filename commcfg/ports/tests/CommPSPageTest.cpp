// The ports page's logic: which radios and buttons a model opens, what OK
// refuses about QXbus, and that it writes the ports whole, and only then.

#include "commcfg/ports/CommPSPage.h"
#include "model/DCenter.h"
#include "sysblock/SysBlockPageRegistry.h"
#include "sysblock/SysBlockRecords.h"
#include "sysblock/SysBlockSheet.h"

#include <gtest/gtest.h>

namespace {

// Drives CCommPSPage without widgets: a structModCharacter from ThreePorts says what the model
// has, and a structSysBlockInfo from WithProtocols says what is stored. The order is Load, then
// OnRadio or SettingsRecord for the edits, then Validate, then Store. Validate gives an empty
// optional when the page may be stored, so ASSERT_FALSE on it means acceptance. The last test goes
// through CSysBlockSheet and a CDCenter to show when the page's copy reaches the stored block.
structModCharacter ThreePorts()
{
    structModCharacter f{};
    f.TolbusSupport = 1;
    f.Com0SupportCPPP = 1;
    f.CommCount = 3;
    f.SelfHasCom2 = 1;
    return f;
}

// Sets the protocols only; a test that needs a port's settings fills them afterwards through
// Ports.Record, before it calls Load.
structSysBlockInfo WithProtocols(int p0, int p1, int p2)
{
    structSysBlockInfo info;
    info.Ports.nProtocol[0] = p0;
    info.Ports.nProtocol[1] = p1;
    info.Ports.nProtocol[2] = p2;
    return info;
}

} // namespace

TEST(CommPSPage, TheStoredProtocolChoosesTheRadioAndItsButton)
{
    CCommPSPage page(ThreePorts(), "QX310KA");
    page.Load(WithProtocols(PORTTYPE_MODBUS, PORTTYPE_PROGRAM, 9));
    EXPECT_EQ(page.Choice(0), PORTTYPE_MODBUS);
    EXPECT_TRUE(page.ButtonEnabled(0, CCommPSPage::BUTTON_MODBUS));
    EXPECT_FALSE(page.ButtonEnabled(0, CCommPSPage::BUTTON_FREE));
    EXPECT_FALSE(page.ButtonEnabled(0, CCommPSPage::BUTTON_QXBUS));
    for (int b = 0; b < 3; ++b)
        EXPECT_FALSE(page.ButtonEnabled(1, static_cast<CCommPSPage::EnumButton>(b)));
    // A stored protocol of no radio: nothing chosen, and it stays.
    EXPECT_EQ(page.Choice(2), -1);
    page.OnRadio(1, PORTTYPE_QXBUS);
    EXPECT_TRUE(page.ButtonEnabled(1, CCommPSPage::BUTTON_QXBUS));
    EXPECT_FALSE(page.ButtonEnabled(1, CCommPSPage::BUTTON_MODBUS));
    // Store fills a fresh block, so the 9 read back below was written by the page and can't be
    // left over from the loaded one.
    structSysBlockInfo stored;
    ASSERT_FALSE(page.Validate());
    page.Store(stored);
    EXPECT_EQ(stored.Ports.nProtocol[0], PORTTYPE_MODBUS);
    EXPECT_EQ(stored.Ports.nProtocol[1], PORTTYPE_QXBUS);
    EXPECT_EQ(stored.Ports.nProtocol[2], 9);
}

TEST(CommPSPage, PortsTheModelLacksAreClosedAndPassThrough)
{
    structModCharacter f = ThreePorts();
    f.CommCount = 1;
    f.SelfHasCom2 = 0;
    CCommPSPage page(f, "QX310KA");
    structSysBlockInfo info = WithProtocols(PORTTYPE_PROGRAM, PORTTYPE_FREE, PORTTYPE_QXBUS);
    // A setting of a closed port, so that comparing the whole Ports at the end also shows that
    // Store keeps the records and not just the protocol numbers.
    info.Ports.Record(1, PORTTYPE_FREE).wStart = 0x55;
    page.Load(info);
    for (int port : {1, 2}) {
        EXPECT_EQ(page.Choice(port), -1);
        for (int p = 0; p < 4; ++p)
            EXPECT_FALSE(page.RadioEnabled(port, p));
        for (int b = 0; b < 3; ++b)
            EXPECT_FALSE(page.ButtonEnabled(port, static_cast<CCommPSPage::EnumButton>(b)));
    }
    EXPECT_EQ(page.Parts(), (std::set<EnumSysBlockPart>{SBPART_PORT0, SBPART_PORT1}));
    ASSERT_FALSE(page.Validate());
    structSysBlockInfo stored;
    page.Store(stored);
    EXPECT_EQ(stored.Ports, info.Ports);
}

TEST(CommPSPage, QXbusOnAModelWithoutIt)
{
    structModCharacter f = ThreePorts();
    f.TolbusSupport = 0;
    CCommPSPage page(f, "QX310KA");
    page.Load(WithProtocols(PORTTYPE_QXBUS, PORTTYPE_FREE, PORTTYPE_QXBUS));
    // Shown chosen but closed; its button follows the stored protocol.
    EXPECT_EQ(page.Choice(0), PORTTYPE_QXBUS);
    EXPECT_FALSE(page.RadioEnabled(0, PORTTYPE_QXBUS));
    EXPECT_FALSE(page.RadioEnabled(1, PORTTYPE_QXBUS));
    // Closing the radio does not clear the stored choice, so OK has to catch it; choosing another
    // protocol on port 0 gets past the refusal.
    EXPECT_EQ(page.Validate()->nStringId, 62876u);
    page.OnRadio(0, PORTTYPE_FREE);
    EXPECT_FALSE(page.Validate()); // port 2 is not part of that check
}

// With two QXbus ports one must run a layer 0 mode and the other a layer 1 mode, in either order:
// 6 with 10 passes, and so does 13 with 9. Two modes of the same layer, as 6 and 7, or a
// single-layer mode, as 3 or 14, give 62877. Three QXbus ports give 63315 even when a 6 and a 10
// are among them.
TEST(CommPSPage, TwoQXbusPortsMustBeTheTwoLayersOfOneNetwork)
{
    struct Case { int protocols[3]; int modes[3]; std::optional<unsigned> refusal; };
    const Case cases[] = {
        {{3, 3, 0}, {6, 10, 0}, std::nullopt},
        {{3, 3, 0}, {13, 9, 0}, std::nullopt},
        {{3, 3, 0}, {6, 7, 0}, 62877},
        {{3, 3, 0}, {10, 11, 0}, 62877},
        {{3, 3, 0}, {3, 10, 0}, 62877},
        {{3, 3, 0}, {6, 14, 0}, 62877},
        {{3, 2, 3}, {6, 0, 10}, std::nullopt}, // the pair is ports 0 and 2
        {{3, 2, 3}, {6, 10, 7}, 62877},
        {{1, 3, 3}, {0, 9, 12}, std::nullopt},
        {{3, 3, 3}, {6, 10, 10}, 63315},
    };
    for (const Case& c : cases) {
        structSysBlockInfo info = WithProtocols(c.protocols[0], c.protocols[1], c.protocols[2]);
        // The mode goes into the QXbus record of each port, also of a port that runs another
        // protocol. In the case of modes 6, 10, 7 with another protocol on port 1, ports 0 and 1
        // would make a valid pair, so the expected 62877 shows that only the ports set to QXbus
        // are compared.
        for (int port = 0; port < 3; ++port)
            info.Ports.Record(port, PORTTYPE_QXBUS).wStart = static_cast<uint16_t>(c.modes[port]);
        CCommPSPage page(ThreePorts(), "QX310KA");
        page.Load(info);
        const std::optional<structPageError> refusal = page.Validate();
        EXPECT_EQ(refusal ? std::optional<unsigned>(refusal->nStringId) : std::nullopt, c.refusal)
            << c.modes[0] << " " << c.modes[1] << " " << c.modes[2];
    }
}

// The model is known by its name, in upper or lower case, and not by its structModCharacter, which
// is the same for the three names here. The restriction is on port 0 only: port 1 keeps its free
// port radio.
TEST(CommPSPage, OneModelRunsOnlyTheProgrammingPortOnPortZero)
{
    for (const char* name : {"QXNR-4410KG", "qxnr-4410kg", "RVNR-4410KG"}) {
        CCommPSPage page(ThreePorts(), name);
        page.Load(WithProtocols(PORTTYPE_MODBUS, 0, 0));
        EXPECT_TRUE(page.RadioEnabled(0, PORTTYPE_PROGRAM)) << name;
        for (int p = 1; p < 4; ++p)
            EXPECT_FALSE(page.RadioEnabled(0, p)) << name;
        EXPECT_EQ(page.Choice(0), PORTTYPE_MODBUS); // still shown
        EXPECT_TRUE(page.ButtonEnabled(0, CCommPSPage::BUTTON_MODBUS));
        EXPECT_TRUE(page.RadioEnabled(1, PORTTYPE_FREE));
    }
    structModCharacter f = ThreePorts();
    f.Com0SupportCPPP = 0;
    CCommPSPage page(f, "QX310KA");
    page.Load(WithProtocols(0, 0, 0));
    EXPECT_FALSE(page.RadioEnabled(0, PORTTYPE_PROGRAM));
    EXPECT_TRUE(page.RadioEnabled(1, PORTTYPE_PROGRAM));
}

TEST(CommPSPage, TheSheetStoresTheDialogsEditsOnlyOnOk)
{
    // The sheet makes the page from its registration.
    g_fRegisterSysBlockPage({
        .nCaptionId = k_nIdsPageCommPorts,
        .fnOffered = g_fOfferedAlways(),
        .fnMakePage = [](CDCenter& centre) { return std::make_unique<CCommPSPage>(centre.GetModCharacter(), "QX310KA"); },
    });
    for (bool ok : {false, true}) {
        CDCenter centre;
        centre.SetModCharacter(ThreePorts());
        CSysBlockSheet sheet(centre);
        // PageCount is no valid index and so means not found; the ASSERT_LT below then stops the
        // test before Page is called with it.
        size_t index = sheet.PageCount();
        for (size_t i = 0; i < sheet.PageCount(); ++i)
            if (sheet.Page(i).CaptionId() == k_nIdsPageCommPorts)
                index = i;
        ASSERT_LT(index, sheet.PageCount());
        sheet.ShowPage(index);
        auto& page = dynamic_cast<CCommPSPage&>(sheet.Page(index));
        page.OnRadio(1, PORTTYPE_FREE);
        // A settings dialog's OK changes the page's copy only.
        page.SettingsRecord(1, PORTTYPE_FREE).wStart = 0x3A;
        EXPECT_EQ(page.Ports().nProtocol[1], PORTTYPE_FREE);
        structSysBlockInfo stored;
        g_fLoadSysBlockInfo(*centre.GetSysBlockInfoPtr(), stored);
        EXPECT_EQ(stored.Ports, structCommPorts{});
        if (!ok)
            continue; // the sheet's Cancel: nothing was written
        ASSERT_TRUE(sheet.OnOK().bStored);
        g_fLoadSysBlockInfo(*centre.GetSysBlockInfoPtr(), stored);
        EXPECT_EQ(stored.Ports.nProtocol[1], PORTTYPE_FREE);
        EXPECT_EQ(stored.Ports.Record(1, PORTTYPE_FREE).wStart, 0x3A);
        std::string record;
        EXPECT_TRUE(centre.GetSysBlockInfoPtr()->GetRecord("16 Port2", record));
    }
}

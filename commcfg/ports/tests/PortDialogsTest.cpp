// The logic of the port and module dialogs: what they show of a record, what
// OK refuses (message, arguments, field) and what it writes.

#include "commcfg/ports/FreePortSet.h"
#include "commcfg/ports/HalvbusSet.h"
#include "commcfg/ports/ModbusSet.h"
#include "commcfg/ports/PortFormat.h"
#include "commcfg/ports/ProfiBusComm.h"
#include "tables/grid/tests/RangeHWLexer.h"

#include <gtest/gtest.h>

namespace {

// Exercises the classes behind the dialogs by setting their public fields and calling OnOK, which
// returns an empty optional after writing the record, or a structPageError. Refusal builds the
// expected error so that the two can be compared whole. CHalvbusSet and CProfiBusComm are bound to
// their record on construction, while CFreePortSet and CModbusSet get one in Load and one in OnOK,
// so these two can load one record and write another. A changed choice does not act on other
// fields by itself: OnParityChanged, OnRoleChanged or OnFramingChanged has to be called after the
// field is set.
structPageError Refusal(unsigned id, std::vector<int> args, int field)
{
    return structPageError{id, std::move(args), field};
}

} // namespace

// --- QXbus

TEST(HalvbusSet, ARecordThatIsNoQXbusRecordOpensWithTheDefaults)
{
    structSerialPortSetting record;
    record.wTag = 10;
    // The protocol is in the top three bits, here 0, so the odd parity and the baud code in the
    // low byte are not shown, nor is station 9.
    record.wFormat = 0x0037; // second flag byte 0
    record.wStation = 9;
    const structSerialPortSetting before = record;
    CHalvbusSet dialog(record);
    EXPECT_EQ(dialog.nBaud, 5); // "38400"
    EXPECT_EQ(dialog.nParity, PARITY_EVEN);
    EXPECT_EQ(dialog.nDataBits, 0);
    EXPECT_EQ(dialog.nStopBits, 0);
    EXPECT_EQ(dialog.nStation, 0);
    EXPECT_EQ(dialog.nLayer, CHalvbusSet::LAYER_SINGLE);
    EXPECT_EQ(dialog.ModeCode(), 3);
    EXPECT_EQ(dialog.strMaxStations, "8");
    EXPECT_EQ(dialog.strRetries, "3");
    EXPECT_EQ(dialog.strDelay, "0");
    EXPECT_EQ(record, before); // nothing until OK
    ASSERT_FALSE(dialog.OnOK());
    // 0x6020 is protocol 3 shifted to the top bits plus 0x20 for even parity; baud code 0 is 38400
    // and adds nothing. The tag is not part of the dialog and stays 10.
    EXPECT_EQ(record.wFormat, 0x6020);
    EXPECT_EQ(record.wTag, 10);
    EXPECT_EQ(record.wStart, 3);
    EXPECT_EQ(record.wCharTimeout, 8);
    EXPECT_EQ(record.wRetries, 3);
}

// Each layer has its own mode list and its own chosen entry, so a stored mode has to yield both a
// layer and a place in its list: 12 is entry 2 of layer 1. A mode in no list, like 99, falls back
// to entry 0 of the single layer, which is mode 1 and not the default mode 3.
TEST(HalvbusSet, StoredModesChooseTheirLayerAndEntry)
{
    struct Case { uint16_t mode; int layer; int entry; const char* text; };
    const Case cases[] = {{12, CHalvbusSet::LAYER_1, 2, "12"},      {16, CHalvbusSet::LAYER_SINGLE, 7, "16(温控器)"},
                          {6, CHalvbusSet::LAYER_0, 0, "6"},        {5, CHalvbusSet::LAYER_SINGLE, 4, "5"},
                          {14, CHalvbusSet::LAYER_SINGLE, 5, "14"}, {99, CHalvbusSet::LAYER_SINGLE, 0, "1"}};
    for (const Case& c : cases) {
        structSerialPortSetting record(9, PORTTYPE_QXBUS);
        record.wStart = c.mode;
        CHalvbusSet dialog(record);
        EXPECT_EQ(dialog.nLayer, c.layer) << c.mode;
        EXPECT_EQ(dialog.nModeEntry[c.layer], c.entry) << c.mode;
        EXPECT_EQ(CHalvbusSet::ModeList(c.layer)[c.entry], c.text) << c.mode;
    }
}

TEST(HalvbusSet, OkChecksTheNetworkOfStationZeroOnly)
{
    struct Case { int layer, entry; const char *stations, *delay, *retries; std::optional<structPageError> refusal; };
    // The station limit depends on the mode: 32 for mode 1, 16 for mode 15 and 2 for mode 13, and
    // the refusal carries the mode and its limit. An empty station field gets the same message as
    // 0. Delay and retries are held to fixed ranges, 0 to 2500 and 0 to 100, with the upper ends
    // allowed.
    const Case cases[] = {
        {CHalvbusSet::LAYER_SINGLE, 6, "17", "0", "3", Refusal(62872, {15, 16}, CHalvbusSet::FIELD_MAXSTATIONS)},
        {CHalvbusSet::LAYER_SINGLE, 6, "16", "0", "3", std::nullopt},
        {CHalvbusSet::LAYER_SINGLE, 0, "32", "0", "3", std::nullopt},
        {CHalvbusSet::LAYER_SINGLE, 0, "33", "0", "3", Refusal(62872, {1, 32}, CHalvbusSet::FIELD_MAXSTATIONS)},
        {CHalvbusSet::LAYER_1, 3, "3", "0", "3", Refusal(62872, {13, 2}, CHalvbusSet::FIELD_MAXSTATIONS)},
        {CHalvbusSet::LAYER_0, 0, "0", "0", "3", Refusal(63221, {}, CHalvbusSet::FIELD_MAXSTATIONS)},
        {CHalvbusSet::LAYER_0, 0, "", "0", "3", Refusal(63221, {}, CHalvbusSet::FIELD_MAXSTATIONS)},
        {CHalvbusSet::LAYER_0, 0, "16", "2501", "3", Refusal(62745, {0, 2500}, CHalvbusSet::FIELD_DELAY)},
        {CHalvbusSet::LAYER_0, 0, "16", "-1", "3", Refusal(62745, {0, 2500}, CHalvbusSet::FIELD_DELAY)},
        {CHalvbusSet::LAYER_0, 0, "16", "2500", "101", Refusal(62745, {0, 100}, CHalvbusSet::FIELD_RETRIES)},
        {CHalvbusSet::LAYER_0, 0, "16", "2500", "100", std::nullopt},
    };
    for (const Case& c : cases) {
        structSerialPortSetting record(9, PORTTYPE_QXBUS);
        const structSerialPortSetting before = record;
        CHalvbusSet dialog(record);
        dialog.nLayer = c.layer;
        dialog.nModeEntry[c.layer] = c.entry;
        dialog.strMaxStations = c.stations;
        dialog.strDelay = c.delay;
        dialog.strRetries = c.retries;
        const std::optional<structPageError> refusal = dialog.OnOK();
        EXPECT_EQ(refusal, c.refusal) << c.stations << " " << c.delay << " " << c.retries;
        if (refusal)
            EXPECT_EQ(record, before);
        else
            EXPECT_EQ(record.wStart, dialog.ModeCode());
    }
    EXPECT_EQ(Refusal(62872, {15, 16}, 1).Text(), "当刷新模式为15时，网络最大巡检站数不能超过16");

    // Station 5: the network's fields are closed and written as they were, unchecked.
    structSerialPortSetting record(9, PORTTYPE_QXBUS);
    record.wStation = 5;
    // 40 stations are more than the largest limit in the cases above, 32, and would be refused for
    // station 0.
    record.wCharTimeout = 40;
    record.wEnd = 9000;
    CHalvbusSet dialog(record);
    EXPECT_FALSE(dialog.NetworkFieldsEnabled());
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(record.wCharTimeout, 40);
    EXPECT_EQ(record.wEnd, 9000);
    EXPECT_EQ(record.wStation, 5);
}

TEST(HalvbusSet, ParityChoosesTheStopBitsAndTheLineByte)
{
    structSerialPortSetting record(9, PORTTYPE_QXBUS);
    CHalvbusSet dialog(record);
    dialog.nBaud = 2; // "4800": code 3
    // No parity goes with two stop bits, stored as 0x08, and odd parity with one, so the word
    // changes from 0x600B to 0x6033 between the two OKs.
    dialog.nParity = PARITY_NONE;
    dialog.OnParityChanged();
    EXPECT_EQ(dialog.nStopBits, 1); // "2"
    ASSERT_FALSE(dialog.OnOK());
    EXPECT_EQ(record.wFormat, 0x6000 | 0x08 | 3);
    dialog.nParity = PARITY_ODD;
    dialog.OnParityChanged();
    EXPECT_EQ(dialog.nStopBits, 0);
    ASSERT_FALSE(dialog.OnOK());
    EXPECT_EQ(record.wFormat, 0x6000 | 0x30 | 3);
    // Loading: no parity shows two stop bits whatever bit 3 holds.
    record.wFormat = 0x6001;
    CHalvbusSet again(record);
    EXPECT_EQ(again.nParity, PARITY_NONE);
    EXPECT_EQ(again.nStopBits, 1);
    EXPECT_EQ(again.nBaud, 4); // "19200"
}

// --- free port

TEST(FreePortSet, LoadShowsTheTickedNumbersAndZeroForTheOthers)
{
    structSerialPortSetting record(10, PORTTYPE_FREE);
    record.wFormat = 0xA000 | 0x1000 | 0x0100 | 0x0080 | 0x0006; // protocol 5, both bytes, start and end on, 57600
    record.wStart = 2;
    record.wEnd = 3;
    record.wCharTimeout = 77;
    record.wFrameTimeout = 88;
    CFreePortSet dialog(1, false, false);
    dialog.Load(record);
    EXPECT_EQ(dialog.nBaud, -1); // 57600 is not offered
    EXPECT_EQ(dialog.strValue[0], "2");
    EXPECT_EQ(dialog.strValue[1], "3");
    EXPECT_EQ(dialog.strValue[2], "0");
    EXPECT_EQ(dialog.strValue[3], "0");
    EXPECT_FALSE(dialog.FieldEnabled(2));
    EXPECT_FALSE(dialog.ValidBytesShown());
    ASSERT_FALSE(dialog.OnOK(record));
    // Baud code 0, the hidden byte choice and the protocol bits travel, the
    // unticked numbers are stored as shown.
    EXPECT_EQ(record.wFormat, 0xA000 | 0x1000 | 0x0100 | 0x0080);
    EXPECT_EQ(record.wCharTimeout, 0);
    EXPECT_EQ(record.wFrameTimeout, 0);

    CFreePortSet module(2, true, false); // a module's port offers 57600
    module.Load(record);
    EXPECT_EQ(module.BaudCount(), 8);
}

TEST(FreePortSet, DefaultsThenLimitsInOrder)
{
    structSerialPortSetting record;
    CFreePortSet dialog(0, true, true);
    dialog.Load(record);
    dialog.Defaults();
    EXPECT_EQ(dialog.strValue[3], "200");
    EXPECT_TRUE(dialog.FieldEnabled(3));
    EXPECT_FALSE(dialog.FieldEnabled(0));
    struct Case { const char* values[4]; std::optional<structPageError> refusal; };
    // The first three numbers are unticked after Defaults and still get checked, in order: with
    // all four too large, only field 1052 is named. The first two may fill a 16-bit word, the last
    // two stop at 32767.
    const Case cases[] = {
        {{"65535", "65535", "32767", "32767"}, std::nullopt},
        {{"65536", "65536", "32768", "32768"}, Refusal(62745, {0, 65535}, 1052)}, // only the first is told
        {{"0", "70000", "0", "0"}, Refusal(62745, {0, 65535}, 1053)},
        {{"0", "0", "32768", "0"}, Refusal(62745, {0, 32767}, 1054)},
        {{"0", "0", "0", "32768"}, Refusal(62745, {0, 32767}, 1055)},
        {{"0", "0", "0", "x"}, Refusal(62745, {0, 32767}, 1055)},
    };
    for (const Case& c : cases) {
        structSerialPortSetting target;
        for (int i = 0; i < 4; ++i)
            dialog.strValue[i] = c.values[i];
        EXPECT_EQ(dialog.OnOK(target), c.refusal) << c.values[0];
        if (c.refusal) {
            EXPECT_EQ(target, structSerialPortSetting{});
        } else {
            // The one accepted case holds the largest numbers, hence these constants. Of the four
            // ticks, 0x2402 has only the frame time-out set.
            EXPECT_EQ(target.wFormat, 0x2402);
            EXPECT_EQ(target.wStart, 65535);
            EXPECT_EQ(target.wFrameTimeout, 32767);
        }
    }
}

// --- Modbus

namespace {

CModbusSet::structModel Model(bool ascii, bool highSpeed, bool master, bool fixed)
{
    CModbusSet::structModel m;
    m.bASCII = ascii;
    m.bHighSpeed = highSpeed;
    m.bPort0Master = master;
    m.bFixedPort0 = fixed;
    return m;
}

} // namespace

TEST(ModbusSet, ARecordOfAnotherProtocolOpensWithTheDefaults)
{
    structSerialPortSetting record(10, PORTTYPE_FREE);
    CModbusSet dialog(1, Model(false, false, false, false));
    dialog.Load(record);
    EXPECT_EQ(dialog.nBaud, 3); // "9600"
    EXPECT_EQ(dialog.nParity, PARITY_EVEN);
    EXPECT_EQ(dialog.nStation, 0);
    EXPECT_EQ(dialog.nRole, 0);
    EXPECT_FALSE(dialog.MasterFieldsEnabled());
    EXPECT_EQ(dialog.strTimeout, "1000");
    EXPECT_EQ(dialog.strRetries, "0");
    ASSERT_FALSE(dialog.OnOK(record));
    // 0x4022 is protocol 2 in the top bits, 0x20 for even parity and code 2 for 9600. For the six
    // lower rates the codes run against the list order, so 9600 is entry 3 but code 2.
    EXPECT_EQ(record.wFormat, 0x4022);
    // nStation counts list entries from 0 while stations start at 1, so entry 0 is stored as
    // station 1, and entry 19 below as 20.
    EXPECT_EQ(record.wStation, 1);
    EXPECT_EQ(record.dwTimeout, 1000u);

    // Port 0 of a fixed model stores 0x4008 whatever was chosen.
    CModbusSet fixed(0, Model(true, true, false, true));
    fixed.Load(structSerialPortSetting{});
    EXPECT_FALSE(fixed.bRoleEnabled);
    fixed.nBaud = 7;
    fixed.nFraming = 1;
    fixed.nStation = 19;
    structSerialPortSetting port0(9, PORTTYPE_MODBUS);
    ASSERT_FALSE(fixed.OnOK(port0));
    // The baud rate and framing chosen above are ignored: the word means 38400, no parity and two
    // stop bits. The station is still taken from the choice.
    EXPECT_EQ(port0.wFormat, 0x4008);
    EXPECT_EQ(port0.wStation, 20);
}

TEST(ModbusSet, FramingRoleAndParityFollowEachOther)
{
    structSerialPortSetting record(10, PORTTYPE_MODBUS);
    // On a model without ASCII and the high rates, the framing, baud rate and station 0 of this
    // record have no list entry and become -1, while the time-out of 30 is shown as stored
    // although OK refuses it.
    record.wFormat = 0x4000 | 0x1000 | 0x0800 | 0x0007; // master, ASCII, 115200
    record.wStation = 0;
    record.dwTimeout = 30;
    record.wRetries = 7;
    CModbusSet plain(1, Model(false, false, false, false));
    plain.Load(record);
    EXPECT_EQ(plain.nFraming, -1); // ASCII on a model without it
    EXPECT_EQ(plain.nBaud, -1);
    EXPECT_EQ(plain.nStation, -1);
    EXPECT_TRUE(plain.MasterFieldsEnabled());
    EXPECT_EQ(plain.strTimeout, "30");
    const structSerialPortSetting before = record;
    // Framing is checked before the time-out: both are wrong here, and the second is told only
    // after the first is put right.
    EXPECT_EQ(plain.OnOK(record), Refusal(63112, {}, CModbusSet::FIELD_FRAMING));
    plain.nFraming = 0;
    EXPECT_EQ(plain.OnOK(record), Refusal(62745, {50, 65535}, CModbusSet::FIELD_TIMEOUT));
    EXPECT_EQ(record, before);
    plain.nRole = 0;
    // Going back to slave closes the master fields and puts their defaults in, so the 30 no longer
    // blocks OK.
    plain.OnRoleChanged();
    EXPECT_EQ(plain.strTimeout, "1000");
    EXPECT_EQ(plain.strRetries, "0");
    ASSERT_FALSE(plain.OnOK(record));
    EXPECT_EQ(record.wStation, 0); // no station chosen
    EXPECT_EQ(record.wFormat, 0x4000); // 38400 for no baud, RTU slave

    CModbusSet ascii(1, Model(true, false, false, false));
    ascii.Load(before);
    EXPECT_EQ(ascii.nFraming, 1);
    ascii.nFraming = 0;
    ascii.OnFramingChanged();
    EXPECT_EQ(ascii.nDataBits, 0);
    ascii.nFraming = 1;
    ascii.OnFramingChanged();
    EXPECT_EQ(ascii.nDataBits, 1);
    ascii.nParity = PARITY_NONE;
    ascii.OnParityChanged();
    EXPECT_EQ(ascii.nStopBits, 1);
}

TEST(ModbusSet, TimeOutAndRetriesOfEveryPortKind)
{
    struct Case { int kind; const char *timeout, *retries; std::optional<structPageError> refusal; };
    const Case cases[] = {
        {1, "49", "0", Refusal(62745, {50, 65535}, CModbusSet::FIELD_TIMEOUT)},
        {1, "65536", "0", Refusal(62745, {50, 65535}, CModbusSet::FIELD_TIMEOUT)},
        {1, "65535", "100", std::nullopt},
        {2, "50", "101", Refusal(62745, {0, 100}, CModbusSet::FIELD_RETRIES)},
        // Port 0's retries are checked too: 65537 would have been stored as 1.
        {0, "1000", "65537", Refusal(62745, {0, 100}, CModbusSet::FIELD_RETRIES)},
        {0, "1000", "100", std::nullopt},
    };
    for (const Case& c : cases) {
        CModbusSet dialog(c.kind, Model(false, false, true, false));
        structSerialPortSetting record(9, PORTTYPE_MODBUS);
        // Load comes first because it fills the time-out and retries texts, which the case then
        // replaces.
        dialog.Load(record);
        dialog.strTimeout = c.timeout;
        dialog.strRetries = c.retries;
        EXPECT_EQ(dialog.OnOK(record), c.refusal) << c.kind << " " << c.timeout << " " << c.retries;
        if (!c.refusal) {
            EXPECT_EQ(record.dwTimeout, static_cast<uint32_t>(std::stoul(c.timeout)));
            EXPECT_EQ(record.wRetries, std::stoul(c.retries));
        }
    }
}

// --- Profibus

TEST(ProfiBusComm, TheBfmAreaMustFitTheDArea)
{
    CRangeHWLexer hardware;
    hardware.limits["D"] = {0, 7999};
    CCommProfibus module;
    module.m_wID = 1;
    module.m_wBFMStart = 100;
    {
        CProfiBusComm dialog(module, &hardware);
        EXPECT_EQ(dialog.strStart, "100");
        dialog.strStart = "7926";
        dialog.strID = "3";
        // 75 elements from 7925 end at 7999, the last D; the arguments are the lowest start, the
        // highest start and the size of the area.
        EXPECT_EQ(dialog.OnOK(), Refusal(63252, {0, 7925, 75}, CProfiBusComm::FIELD_BFMSTART));
        EXPECT_EQ(module.m_wBFMStart, 100);
        dialog.strID = "4"; // the ID is refused first
        EXPECT_EQ(dialog.OnOK(), Refusal(62745, {0, 3}, CProfiBusComm::FIELD_ID));
        dialog.strID = "3";
        dialog.strStart = "7925";
        EXPECT_FALSE(dialog.OnOK());
        EXPECT_EQ(module.m_wBFMStart, 7925);
        EXPECT_EQ(module.m_wID, 3);
    }
    // Without a D area the start is held to the numbers a word holds.
    for (IHWLexer* none : {static_cast<IHWLexer*>(nullptr), static_cast<IHWLexer*>(&hardware)}) {
        hardware.limits.clear();
        CProfiBusComm dialog(module, none);
        dialog.strStart = "65535";
        EXPECT_EQ(dialog.OnOK(), Refusal(63252, {0, 65461, 75}, CProfiBusComm::FIELD_BFMSTART));
        dialog.strStart = "65461";
        EXPECT_FALSE(dialog.OnOK());
    }
}

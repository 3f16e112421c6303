// The system block record: its byte forms, and its parts as records of the
// project's block as the image and the simulated PLC read them.

#include "model/SysBlockData.h"
#include "sim/DefaultBlocks.h"
#include "sysblock/SysBlockInfo.h"
#include "sysblock/SysBlockRecords.h"

#include <gtest/gtest.h>

namespace {

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

structSysBlockInfo Sample()
{
    structSysBlockInfo info;
    for (int i = 0; i < 20; ++i)
        info.SaveArea.nValues[i] = static_cast<int16_t>(i * 300 - 1000);
    info.OutState.nMode = 2;
    for (int k = 0; k < 8; ++k)
        info.OutState.wOutputs[k] = static_cast<uint16_t>(0x0102 * (k + 1));
    info.Watchdog.wValue = 350;
    info.ConstScan.wValue = 40;
    info.PowerLoss.wValue = 70;
    info.InputFilter = {SBPART_INPUTFILTER, 0xA1, 16, 0xB2, 32};
    info.RunInput.wMask = 0x8000;
    info.Advanced = {SBPART_ADVANCED, 0x0C, 0};
    info.IntPriority.byList[18] = info.IntPriority.byList[29] = 1;
    info.Ports.nProtocol[0] = PORTTYPE_FREE;
    info.Ports.nProtocol[1] = PORTTYPE_MODBUS;
    info.Ports.nProtocol[2] = PORTTYPE_QXBUS;
    info.Ports.Record(1, PORTTYPE_MODBUS).wStation = 7;
    info.Ports.Record(1, PORTTYPE_MODBUS).dwTimeout = 70000; // the PLC's word holds at most 65535
    return info;
}

} // namespace

TEST(SysBlockInfo, RecordFormIsTheFieldsInOrderLeastSignificantByteFirst)
{
    const structSysBlockInfo info = Sample();
    const std::string bytes = g_fSerialiseSysBlockInfo(info);
    ASSERT_EQ(bytes.size(), 42u + 20u + 4u * 3u + 6u + 4u + 4u + 2u * 18u + 4u + 40u + 18u);
    // Retention: the type word, then twenty signed 16-bit values.
    EXPECT_EQ(bytes.substr(0, 6), Bytes({0x01, 0x00, 0x18, 0xFC, 0x44, 0xFD})); // -1000, -700
    // Output states: type, mode, word 1 (row 1's byte, then row 0's).
    EXPECT_EQ(bytes.substr(42, 6), Bytes({0x02, 0x00, 0x02, 0x00, 0x02, 0x01}));
    EXPECT_EQ(bytes.substr(62, 12), Bytes({0x03, 0, 0x5E, 0x01, 0x04, 0, 40, 0, 0x05, 0, 70, 0}));
    EXPECT_EQ(bytes.substr(74, 6), Bytes({0x06, 0, 0xA1, 16, 0xB2, 32}));
    EXPECT_EQ(bytes.substr(80, 8), Bytes({0x08, 0, 0x00, 0x80, 0x07, 0, 0x0C, 0}));
    // Interrupt priorities: type, count 40, word k = element 2k high, 2k + 1 low.
    // Ports 0 and 1: the record of each port's protocol, its time-out in one word.
    EXPECT_EQ(bytes.substr(88, 10), Bytes({0x09, 0, 0x02, 0x24, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bytes.substr(106, 8), Bytes({0x0A, 0, 0x22, 0x40, 7, 0, 0xFF, 0xFF}));
    EXPECT_EQ(bytes.substr(124, 4), Bytes({0x0D, 0, 40, 0}));
    EXPECT_EQ(bytes.substr(128 + 18, 2), Bytes({0, 1}));
    EXPECT_EQ(bytes.substr(128 + 28, 2), Bytes({1, 0}));
    EXPECT_EQ(bytes.substr(168, 4), Bytes({0x10, 0, 0x20, 0x60}));

    structSysBlockInfo back;
    ASSERT_TRUE(g_fParseSysBlockInfo(bytes, back));
    EXPECT_EQ(g_fSerialiseSysBlockInfo(back), bytes);
}

TEST(SysBlockInfo, DamagedRecordFormIsRefusedAndChangesNothing)
{
    const std::string good = g_fSerialiseSysBlockInfo(Sample());
    std::string wrongType = good;
    wrongType[42] = 9;
    for (const std::string& bad : {good.substr(0, good.size() - 1), good + "xx", wrongType, std::string()}) {
        structSysBlockInfo info;
        std::string error;
        EXPECT_FALSE(g_fParseSysBlockInfo(bad, info, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(info, structSysBlockInfo{});
    }
}

TEST(SysBlockInfo, TheDefaultsAreTheShippedModelsFactoryRecords)
{
    // The factory block of the QX310 series: head, records 1 to 14, tail.
    const std::string factory = sim::CDefaultBlocks::SystemBlock('A');
    std::string ours;
    for (EnumSysBlockPart part : {SBPART_SAVEAREA, SBPART_OUTSTATE, SBPART_WATCHDOG, SBPART_CONSTSCAN,
                                  SBPART_POWERLOSS, SBPART_INPUTFILTER, SBPART_ADVANCED, SBPART_RUNINPUT,
                                  SBPART_PORT0, SBPART_PORT1})
        ours += g_fSysBlockRecord(structSysBlockInfo{}, part);
    EXPECT_EQ(factory.substr(24, ours.size()), ours);
    const std::string priorities = g_fSysBlockRecord(structSysBlockInfo{}, SBPART_INTPRIORITY);
    EXPECT_NE(factory.find(priorities), std::string::npos);
}

TEST(SysBlockRecords, PartsBecomeNamedRecordsInThePLCsOrder)
{
    const structSysBlockInfo info = Sample();
    CSysBlockData block;
    block.SetRecord("Other", Bytes({0x00, 0x0B, 0x00, 0x00}));
    std::set<EnumSysBlockPart> all(std::begin(k_sysBlockParts), std::end(k_sysBlockParts));
    g_fStoreSysBlockParts(block, info, all);
    // Most significant byte first; the filter word's high byte is group 1.
    std::string filter;
    ASSERT_TRUE(block.GetRecord(g_fSysBlockRecordName(SBPART_INPUTFILTER), filter));
    EXPECT_EQ(filter, Bytes({0, 0x06, 16, 0xA1, 32, 0xB2}));
    std::string outputs;
    ASSERT_TRUE(block.GetRecord(g_fSysBlockRecordName(SBPART_OUTSTATE), outputs));
    EXPECT_EQ(outputs.substr(0, 6), Bytes({0, 0x02, 0, 0x02, 0x01, 0x02}));
    // The image: retention first, where the PLC reads it, the other record kept after ours.
    std::string image;
    ASSERT_TRUE(block.BuildVKRFile(image));
    EXPECT_EQ(image.substr(24, 4), Bytes({0, 0x01, 0xFC, 0x18}));
    EXPECT_EQ(image.substr(image.size() - 8, 4), Bytes({0x00, 0x0B, 0x00, 0x00}));

    structSysBlockInfo back;
    EXPECT_EQ(g_fLoadSysBlockInfo(block, back), all);
    EXPECT_EQ(back, info);
}

TEST(SysBlockRecords, PrioritiesInThePlcsFormOfAnyLength)
{
    structSysBlockInfo info;
    info.IntPriority.byList = {1, 0, 1};
    const std::string record = g_fSysBlockRecord(info, SBPART_INTPRIORITY);
    EXPECT_EQ(record, Bytes({0, 0x0D, 0, 3, 1, 0, 1, 0}));
    structSysBlockInfo back;
    ASSERT_TRUE(g_fReadSysBlockRecord(record, SBPART_INTPRIORITY, back));
    EXPECT_EQ(back.IntPriority.byList, info.IntPriority.byList);
    // A count the bytes do not hold is refused and the list stays.
    for (const std::string& bad : {Bytes({0, 0x0D, 0, 9, 1, 0}), Bytes({0, 0x0D}), Bytes({0, 0x0C, 0, 0})}) {
        structSysBlockInfo kept;
        EXPECT_FALSE(g_fReadSysBlockRecord(bad, SBPART_INTPRIORITY, kept));
        EXPECT_EQ(kept.IntPriority.byList.size(), 40u);
    }
}

TEST(SysBlockRecords, AnUploadedImageIsReadAndOnlyTheStoredPartsLeaveIt)
{
    // An uploaded block is one record: the factory block's records 1 to 14.
    const std::string factory = sim::CDefaultBlocks::SystemBlock('A');
    std::string records = factory.substr(24, factory.size() - 28);
    records.replace(42 + 20 + 2, 2, Bytes({0x01, 0x2C})); // the watchdog record: 300 ms
    CSysBlockData block;
    block.SetRecord(CSysBlockData::k_strImageRecord, records);

    structSysBlockInfo info;
    const std::set<EnumSysBlockPart> found = g_fLoadSysBlockInfo(block, info);
    EXPECT_EQ(found.size(), 11u); // records 1 to 8, 13 and the two ports
    EXPECT_EQ(info.Watchdog.wValue, 300);

    info.Watchdog.wValue = 500;
    g_fStoreSysBlockParts(block, info, {SBPART_WATCHDOG});
    std::string rest;
    ASSERT_TRUE(block.GetRecord(CSysBlockData::k_strImageRecord, rest));
    EXPECT_EQ(rest.size(), records.size() - 4);
    EXPECT_EQ(rest.find(Bytes({0, 3, 0x01, 0x2C})), std::string::npos);
    std::string image;
    ASSERT_TRUE(block.BuildVKRFile(image));
    // Every record once: the block is as long as before.
    EXPECT_EQ(image.size(), factory.size());
    structSysBlockInfo again;
    g_fLoadSysBlockInfo(block, again);
    EXPECT_EQ(again.Watchdog.wValue, 500);
}

TEST(SysBlockRecords, AnUploadedOddPriorityListIsSplitWholeAndThePartsAfterItReadRight)
{
    // 41 priorities take 21 words, the last one padded; the watchdog and the
    // constant scan time follow in the same uploaded record.
    structSysBlockInfo written;
    written.IntPriority.byList.assign(41, 0);
    written.IntPriority.byList[0] = 2;
    written.IntPriority.byList[39] = 1;
    written.IntPriority.byList[40] = 3;
    const std::string priorities = g_fSysBlockRecord(written, SBPART_INTPRIORITY);
    ASSERT_EQ(priorities.size(), 4u + 42u);
    EXPECT_EQ(priorities.substr(priorities.size() - 4), Bytes({0, 1, 3, 0}));
    const std::string records = priorities + Bytes({0, 3, 0x01, 0x2C}) + Bytes({0, 4, 0, 40});
    CSysBlockData block;
    block.SetRecord(CSysBlockData::k_strImageRecord, records);

    structSysBlockInfo info;
    const std::set<EnumSysBlockPart> found = g_fLoadSysBlockInfo(block, info);
    EXPECT_EQ(found, (std::set<EnumSysBlockPart>{SBPART_INTPRIORITY, SBPART_WATCHDOG, SBPART_CONSTSCAN}));
    EXPECT_EQ(info.IntPriority.byList, written.IntPriority.byList);
    EXPECT_EQ(info.Watchdog.wValue, 300);
    EXPECT_EQ(info.ConstScan.wValue, 40);

    // Storing the priorities takes exactly their record out of the uploaded one.
    g_fStoreSysBlockParts(block, info, {SBPART_INTPRIORITY});
    std::string rest;
    ASSERT_TRUE(block.GetRecord(CSysBlockData::k_strImageRecord, rest));
    EXPECT_EQ(rest, Bytes({0, 3, 0x01, 0x2C}) + Bytes({0, 4, 0, 40}));
    structSysBlockInfo again;
    g_fLoadSysBlockInfo(block, again);
    EXPECT_EQ(again.IntPriority.byList, written.IntPriority.byList);
    EXPECT_EQ(again.Watchdog.wValue, 300);
}

// The pages write every part in the size the record layout gives its type,
// the one table the simulated PLC walks the block by: in the project's
// record form and in the PLC's form alike.
TEST(SysBlockRecords, EveryPartHasTheSizeTheRecordLayoutGivesItsType)
{
    structSysBlockInfo info = Sample();
    for (size_t count : {size_t{0}, size_t{7}, size_t{40}}) {
        info.IntPriority.byList.assign(count, 1);
        for (EnumSysBlockPart part : k_sysBlockParts) {
            const std::string plc = g_fSysBlockRecord(info, part);
            ASSERT_NE(g_fFindSysBlockRecordLayout(part), nullptr) << part;
            EXPECT_EQ(g_fSysBlockRecordSize(plc), plc.size()) << part << " " << count;
            const std::string form = g_fSysBlockPartBytes(info, part);
            EXPECT_EQ(g_fSysBlockRecordSize(form, EnumSysBlockWordOrder::LSB_FIRST), form.size()) << part;
            EXPECT_EQ(g_fSysBlockPartSize(part, form), form.size()) << part;
        }
    }
    // The project's own records are no PLC records.
    for (EnumSysBlockPart part : {SBPART_SPECMODULES, SBPART_TERMINALIN, SBPART_TERMINALOUT})
        EXPECT_EQ(g_fFindSysBlockRecordLayout(part), nullptr) << part;
}

// An uploaded block of a PLC that pads with filler words: the parts after a
// filler are read, and storing one takes it out of the upload.
TEST(SysBlockRecords, AnUploadedFillerWordIsSteppedOverToThePartsAfterIt)
{
    const std::string records = Bytes({0xFF, 0xFF}) + Bytes({0, 3, 0x01, 0x2C}) + Bytes({0xFF, 0xFF}) +
                                Bytes({0, 4, 0, 40});
    CSysBlockData block;
    block.SetRecord(CSysBlockData::k_strImageRecord, records);
    structSysBlockInfo info;
    EXPECT_EQ(g_fLoadSysBlockInfo(block, info), (std::set<EnumSysBlockPart>{SBPART_WATCHDOG, SBPART_CONSTSCAN}));
    EXPECT_EQ(info.Watchdog.wValue, 300);
    EXPECT_EQ(info.ConstScan.wValue, 40);
    info.ConstScan.wValue = 50;
    g_fStoreSysBlockParts(block, info, {SBPART_CONSTSCAN});
    std::string rest;
    ASSERT_TRUE(block.GetRecord(CSysBlockData::k_strImageRecord, rest));
    EXPECT_EQ(rest, Bytes({0xFF, 0xFF}) + Bytes({0, 3, 0x01, 0x2C}) + Bytes({0xFF, 0xFF}));
}

TEST(SysBlockRecords, RecordsThatAreNotThePartKeepTheDefaults)
{
    CSysBlockData block;
    block.SetRecord(g_fSysBlockRecordName(SBPART_WATCHDOG), Bytes({0, 3, 0x01}));        // cut short
    block.SetRecord(g_fSysBlockRecordName(SBPART_CONSTSCAN), Bytes({0, 5, 0x00, 0x10})); // another type
    block.SetRecord("Junk", Bytes({0x7F, 0x7F, 1, 2, 3, 4}));
    structSysBlockInfo info;
    EXPECT_TRUE(g_fLoadSysBlockInfo(block, info).empty());
    EXPECT_EQ(info, structSysBlockInfo{});
}

TEST(SysBlockRecords, ThePortsKeepEveryProtocolsRecordAndThePlcReadsTheChosenOne)
{
    structSysBlockInfo info = Sample();
    info.Ports.Record(0, PORTTYPE_MODBUS).wStation = 12; // a record of a protocol not chosen
    info.Ports.Record(2, PORTTYPE_FREE).wStart = 0x3A;
    CSysBlockData block;
    g_fStoreSysBlockParts(block, info, {SBPART_PORT0, SBPART_PORT1});
    // The PLC's record of port 0 is its free-port record; port 2 was not stored.
    std::string port0;
    ASSERT_TRUE(block.GetRecord("09 Port0", port0));
    EXPECT_EQ(port0, Bytes({0, 9, 0x24, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200}));
    EXPECT_FALSE(block.GetRecord("16 Port2", port0));
    // The image carries the PLC's records only.
    std::string image;
    ASSERT_TRUE(block.BuildVKRFile(image));
    EXPECT_EQ(image.size(), 24u + 2u * 18u + 4u);

    structSysBlockInfo back;
    g_fLoadSysBlockInfo(block, back);
    EXPECT_EQ(back.Ports, info.Ports);
    EXPECT_EQ(back.Ports.Record(1, PORTTYPE_MODBUS).dwTimeout, 70000u);

    // Without the project's copy (an uploaded block) each port gets the
    // protocol and the record the PLC holds; the other records keep theirs.
    CSysBlockData uploaded;
    ASSERT_TRUE(uploaded.LoadVKRBytes(image));
    structSysBlockInfo fromPlc;
    g_fLoadSysBlockInfo(uploaded, fromPlc);
    EXPECT_EQ(fromPlc.Ports.nProtocol[0], PORTTYPE_FREE);
    EXPECT_EQ(fromPlc.Ports.nProtocol[1], PORTTYPE_MODBUS);
    EXPECT_EQ(fromPlc.Ports.Record(1, PORTTYPE_MODBUS).wStation, 7);
    EXPECT_EQ(fromPlc.Ports.Record(1, PORTTYPE_MODBUS).dwTimeout, 0xFFFFu);
    EXPECT_EQ(fromPlc.Ports.Record(0, PORTTYPE_MODBUS), structSerialPortSetting(9, PORTTYPE_MODBUS));

    // A port record of a protocol this system does not know, or a damaged
    // project copy, is not read.
    CSysBlockData bad;
    bad.SetRecord("09 Port0", Bytes({0, 9, 0x80, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    bad.SetRecord(k_strCommPortsRecord, g_fCommPortsBytes(info.Ports).substr(1));
    structSysBlockInfo kept;
    EXPECT_TRUE(g_fLoadSysBlockInfo(bad, kept).empty());
    EXPECT_EQ(kept.Ports, structCommPorts{});
}

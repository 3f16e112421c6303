// The image forms of the project's tables: what the image build writes reads
// back the same, and damaged or foreign bytes are refused without changing
// the table.

#include "model/Crypter.h"
#include "model/LinkedData.h"
#include "model/PLCFile.h"
#include "model/POUTable.h"
#include "model/SysBlockData.h"
#include "model/TextBaseData.h"
#include "platform/AtomicFile.h"
#include "../../platform/tests/TestTempDir.h"
#include "model/VarTable.h"

#include <gtest/gtest.h>

namespace {

structPOUItem Unit(int kind, int number, const std::string& name)
{
    structPOUItem item;
    item.nProgKind = kind;
    if (kind == 2) {
        item.nPOUID = -1;
        item.nEvent = number;
    } else {
        item.nPOUID = number;
    }
    item.strName = name;
    return item;
}

std::vector<structPOUItem> SampleUnits()
{
    structPOUItem sub = Unit(1, 5, "电机控制");
    sub.vecParams = {{"启动", 0, 1}, {"速度", 1, 2}, {"计数", 2, 24}};
    sub.lock = CCrypter::MakeLock("pass-1");
    return {Unit(0, 0, "MAIN"), sub, Unit(2, 12, "INT_TIMER")};
}

TEST(VKRPOUImage, ReadsBackWhatWasWrittenForEveryFlagCombination)
{
    for (int encrypt : {0, 1}) {
        for (int params : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "encrypt " << encrypt << " params " << params);
            std::string bytes;
            std::string error;
            ASSERT_TRUE(CPOUTable::BuildVKRPOU(SampleUnits(), encrypt, params, bytes, &error)) << error;
            CPLCFile head;
            ASSERT_TRUE(head.ReadVKRFileHead(bytes, PLCFILE_POUTABLE, 2));
            EXPECT_EQ(head.m_wFormat, encrypt ? 0x200 : 0x100);

            CPOUTable table;
            ASSERT_TRUE(table.LoadVKRPOU(bytes, params, &error)) << error;
            ASSERT_EQ(table.Items().size(), 3u);
            const auto& items = table.Items();
            EXPECT_EQ(items[0].strName, "MAIN");
            EXPECT_EQ(items[1].strName, "电机控制");
            EXPECT_EQ(items[1].nPOUID, 5);
            EXPECT_EQ(items[2].nProgKind, 2);
            EXPECT_EQ(items[2].nPOUID, -1);
            EXPECT_EQ(items[2].nEvent, 12);
            EXPECT_EQ(items[1].vecParams,
                      params ? SampleUnits()[1].vecParams : std::vector<structPOUParamItem>{});
            EXPECT_EQ(items[1].lock.has_value(), encrypt == 1);
            if (encrypt) {
                EXPECT_TRUE(CCrypter::LockMatches(*items[1].lock, "pass-1"));
            }
            EXPECT_FALSE(items[0].lock.has_value());
        }
    }
}

TEST(VKRPOUImage, DamagedOrForeignImageIsRefusedAndTheTableKept)
{
    std::string good;
    ASSERT_TRUE(CPOUTable::BuildVKRPOU(SampleUnits(), 1, 1, good));
    CPOUTable table;
    ASSERT_TRUE(table.LoadVKRPOU(good, 1));

    std::string otherKind;
    {
        CGVTTable gvt;
        ASSERT_TRUE(CGVTTable::BuildVKRFile(gvt.GetList(), nullptr, otherKind));
    }
    std::string flipped = good;
    flipped[30] ^= 0x40; // the check sum no longer agrees
    struct Case {
        const char* what;
        std::string bytes;
        int params;
    };
    const Case cases[] = {
        {"empty", "", 1},
        {"truncated", good.substr(0, good.size() - 6), 1},
        {"flipped byte", flipped, 1},
        {"another image kind", otherKind, 1},
        // Read without parameters, the parameter bytes are left over.
        {"wrong table flag", good, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(table.LoadVKRPOU(c.bytes, c.params, &error));
        EXPECT_FALSE(error.empty());
        ASSERT_EQ(table.Items().size(), 3u);
        EXPECT_EQ(table.Items()[1].strName, "电机控制");
    }
}

TEST(VKRPOUImage, NamesThatTheImageCannotCarryAreRefused)
{
    std::string bytes;
    std::string error;
    // Not representable in GBK, and longer than a one-byte length.
    EXPECT_FALSE(CPOUTable::BuildVKRPOU({Unit(0, 0, "MAIN\xF0\x9F\x98\x80")}, 0, 0, bytes, &error));
    EXPECT_NE(error.find("GBK"), std::string::npos);
    EXPECT_FALSE(CPOUTable::BuildVKRPOU({Unit(0, 0, std::string(256, 'A'))}, 0, 0, bytes, &error));
    EXPECT_TRUE(CPOUTable::BuildVKRPOU({Unit(0, 0, std::string(255, 'A'))}, 0, 0, bytes, &error));
}

TEST(VKRGVTImage, VariablesTablesAndInvertersReadBack)
{
    CGVTTable table;
    CGVTList& list = table.GetList();
    const int motors = list.AddTable("电机");
    list.Add(CGVTItem{"启动", "X0", "启动按钮", 0, 0});
    list.Add(CGVTItem{"转速", "D100", std::string(300, 'c'), 0, motors});
    CLinkedData linked;
    linked.Devices().push_back(structLinkedDevice{"变频器", "VFD-B", 2, 7});

    std::string bytes;
    std::string error;
    ASSERT_TRUE(CGVTTable::BuildVKRFile(list, &linked, bytes, &error)) << error;
    CGVTTable back;
    CLinkedData backLinked;
    ASSERT_TRUE(back.LoadVKRBytes(bytes, &backLinked, &error)) << error;
    ASSERT_EQ(back.GetList().GetCount(), 2);
    EXPECT_EQ(back.GetList().Items()[1].strName, "转速");
    EXPECT_EQ(back.GetList().Items()[1].strComment, std::string(300, 'c'));
    EXPECT_EQ(back.GetList().Items()[1].nTableID, motors);
    ASSERT_EQ(back.GetList().Tables().size(), 2u);
    EXPECT_EQ(back.GetList().Tables()[1].strName, "电机");
    ASSERT_EQ(backLinked.Devices().size(), 1u);
    EXPECT_EQ(backLinked.Devices()[0].strModel, "VFD-B");
    EXPECT_EQ(backLinked.Devices()[0].nPort, 2);
    EXPECT_EQ(backLinked.Devices()[0].nStation, 7);
}

TEST(VKRGVTImage, ImageNamingAnUnknownTableIsRefused)
{
    CGVTList list;
    list.Add(CGVTItem{"A", "M0", "", 0, 0});
    std::string bytes;
    ASSERT_TRUE(CGVTTable::BuildVKRFile(list, nullptr, bytes));
    // Count, name "A", address "M0", empty comment, then the table id: it becomes 9.
    std::string data = bytes.substr(CPLCFile::k_nHeadSize, bytes.size() - CPLCFile::k_nHeadSize - 4);
    const size_t idAt = 2 + (1 + 1) + (1 + 2) + 2;
    ASSERT_EQ(data.substr(0, idAt), std::string("\x00\x01\x01" "A" "\x02" "M0" "\x00\x00", idAt));
    ASSERT_EQ(data.substr(idAt, 2), std::string("\x00\x00", 2));
    data[idAt + 1] = 9;
    std::string forged;
    CPLCFile head;
    ASSERT_TRUE(head.WriteVKRFileHead(forged, PLCFILE_GVTTABLE, 2));
    forged += data;
    ASSERT_TRUE(CPLCFile::WriteVKRFileTail(forged, 2));

    CGVTTable table;
    table.GetList().Add(CGVTItem{"kept", "M1", "", 0, 0});
    std::string error;
    EXPECT_FALSE(table.LoadVKRBytes(forged, nullptr, &error));
    EXPECT_NE(error.find("table list"), std::string::npos) << error;
    ASSERT_EQ(table.GetList().GetCount(), 1);
    EXPECT_EQ(table.GetList().Items()[0].strName, "kept");
}

TEST(VKRSysBlockImage, RecordsInNameOrderAndOnlyWholePlcRecords)
{
    CSysBlockData block;
    std::string bytes;
    ASSERT_TRUE(block.BuildVKRFile(bytes));
    // An empty block is head and tail alone, which the PLC accepts as "no settings".
    EXPECT_EQ(bytes.size(), CPLCFile::k_nHeadSize + CPLCFile::k_nTailSize);

    block.SetRecord("b", std::string("\x00\x07\x00\x01", 4));
    block.SetRecord("a", std::string("\x00\x03\x12\x34", 4));
    ASSERT_TRUE(block.BuildVKRFile(bytes));
    CPLCFile head;
    ASSERT_TRUE(head.ReadVKRFileHead(bytes, PLCFILE_SYSBLOCK, 2));
    EXPECT_EQ(bytes.substr(CPLCFile::k_nHeadSize, head.GetDataLen()),
              std::string("\x00\x03\x12\x34\x00\x07\x00\x01", 8));

    // The editors' own records stay in the project and out of the image,
    // whatever their length.
    const std::string before = bytes;
    block.SetRecord("~editor", std::string("\x01\x02\x03", 3));
    ASSERT_TRUE(block.BuildVKRFile(bytes));
    EXPECT_EQ(bytes, before);

    for (const std::string& bad : {std::string(), std::string("\x00\x03\x00", 3)}) {
        block.SetRecord("c", bad);
        std::string error;
        EXPECT_FALSE(block.BuildVKRFile(bytes, &error));
        EXPECT_NE(error.find("\"c\""), std::string::npos);
    }
}

TEST(VKRSysBlockImage, AnUploadedBlockIsKeptWholeAndBuildsTheSameImage)
{
    CSysBlockData block;
    block.SetRecord("b", std::string("\x00\x07\x00\x01", 4));
    block.SetRecord("a", std::string("\x00\x03\x12\x34", 4));
    std::string image;
    ASSERT_TRUE(block.BuildVKRFile(image));

    CSysBlockData uploaded;
    ASSERT_TRUE(uploaded.LoadVKRBytes(image));
    ASSERT_EQ(uploaded.Records().size(), 1u);
    std::string again;
    ASSERT_TRUE(uploaded.BuildVKRFile(again));
    EXPECT_EQ(again, image);

    // A damaged frame, another kind of file and an odd length are refused; the block stays.
    std::string flipped = image;
    flipped[CPLCFile::k_nHeadSize] ^= 1;
    std::string foreign;
    CPLCFile head;
    ASSERT_TRUE(head.WriteVKRFileHead(foreign, PLCFILE_DATABLOCK, 2));
    foreign += std::string("\x00\x01", 2);
    ASSERT_TRUE(CPLCFile::WriteVKRFileTail(foreign, 2));
    std::string odd;
    ASSERT_TRUE(head.WriteVKRFileHead(odd, PLCFILE_SYSBLOCK, 2));
    odd += std::string("\x00\x01\x02", 3);
    ASSERT_TRUE(CPLCFile::WriteVKRFileTail(odd, 2));
    for (const std::string& bad : {flipped, foreign, odd, image.substr(0, 10)}) {
        std::string error;
        EXPECT_FALSE(uploaded.LoadVKRBytes(bad, &error));
        EXPECT_FALSE(error.empty());
        ASSERT_TRUE(uploaded.BuildVKRFile(again));
        EXPECT_EQ(again, image);
    }
}

TEST(VKRDataBlockSource, TheSourceImageReadsBackAsItsText)
{
    CTestTempDir dir;
    CDBData source;
    source.SetText("D0 5 // 起始值\nD10 7");
    const std::string path = dir.File("DatBlock.DB");
    ASSERT_NE(source.SaveAsVkrFile(path), 0u);
    CDBData uploaded;
    ASSERT_EQ(uploaded.OpenAsVkrFile(path), 1);
    EXPECT_EQ(uploaded.GetText(), source.GetText());

    std::string error;
    EXPECT_EQ(uploaded.OpenAsVkrFile(dir.File("missing.DB"), &error), 0);
    EXPECT_FALSE(error.empty());
    std::string image;
    platform::g_fReadWholeFile(path, image);
    image[CPLCFile::k_nHeadSize] ^= 1;
    EXPECT_FALSE(uploaded.LoadVkrBytes(image, &error));
    EXPECT_EQ(uploaded.GetText(), source.GetText());
}

} // namespace

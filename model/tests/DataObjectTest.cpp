// File formats of the program and table objects: round trips through real
// files, refusal of truncated, damaged and foreign files, encryption and
// library mode.
#include "model/DataObjectFactory.h"
#include "model/DCenter.h"
#include "model/ElemMonData.h"
#include "model/ILData.h"
#include "model/LDData.h"
#include "model/LDGridNotation.h"
#include "model/SFCData.h"
#include "model/SysBlockData.h"
#include "model/TextBaseData.h"
#include "model/VarTable.h"
#include "platform/AtomicFile.h"
#include "platform/ByteStream.h"
#include "platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

namespace {

std::string ReadAll(const std::string& path)
{
    std::string bytes;
    platform::g_fReadWholeFile(path, bytes);
    return bytes;
}

CLDData MakeLadder()
{
    CLDData ld;
    std::string error;
    EXPECT_TRUE(g_fParseLDGrid("[X0]| [X1]| {MOV D0 D1}\n.     [/X2]\n#a comment\n", ld, &error)) << error;
    ld.AddNetwork(0);
    ld.GetLVTList().Add({"cnt", "D10", "counter", LVT_IN, 2, 1});
    return ld;
}

} // namespace

// Each created object's empty file is byte for byte the stored one: a change
// of any file format shows here before it reaches a user's project.
TEST(DataObjects, EveryCreatedObjectSavesTheStoredEmptyFileAndReadsItBack)
{
    CTestTempDir dir;
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12}) {
        SCOPED_TRACE(type);
        auto data = g_fCreateDataObject(type);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetFileType(), type);
        std::string path = dir.File("f" + std::to_string(type));
        ASSERT_TRUE(data->SaveFile(path)) << data->GetLastError();
        const std::string stored = ReadAll(TARVIK_TEST_DATA_DIR "/empty/type" + std::to_string(type) + ".bin");
        ASSERT_FALSE(stored.empty());
        EXPECT_EQ(ReadAll(path), stored);
        auto back = g_fCreateDataObject(type);
        ASSERT_TRUE(back->OpenFile(TARVIK_TEST_DATA_DIR "/empty/type" + std::to_string(type) + ".bin"))
            << back->GetLastError();
        EXPECT_EQ(back->SaveToBytes(), stored);
        // The global variable file carries its tables from format version 2 on, the
        // LCD screen its boxes of four kinds, the LCD configuration its settings, the
        // monitor table its items' types and values, the IL program its local variables.
        EXPECT_EQ(back->IsVersion1Dot0(), type != 0 && type != 3 && type != 6 && type != 11 && type != 12);
    }
    for (int type : {-1, 9, 10, 13}) EXPECT_EQ(g_fCreateDataObject(type), nullptr) << type;
}

// An instruction list of the first format (before programs kept their local
// variables) reads with its text and marker and without local variables.
TEST(DataObjects, AnILProgramOfTheFirstFormatReadsWithoutLocalVariables)
{
    CILData il;
    il.GetLVTList().Add({"stale", "LM0", "", LVT_TEMP, 1, 0});
    ASSERT_TRUE(il.OpenFile(TARVIK_TEST_DATA_DIR "/il-first-form.bin")) << il.GetLastError();
    EXPECT_TRUE(il.IsVersion1Dot0());
    EXPECT_EQ(il.GetText(), "LD X0\nOUT Y0\n");
    EXPECT_EQ(il.MarkerCount(), 1);
    EXPECT_EQ(il.GetLVTList().GetCount(), 0);
}

// A filled object of each kind comes back from its file with its content,
// and a fresh object's file differs from it.
TEST(DataObjects, FilledObjectsReadBackWithTheirContent)
{
    CTestTempDir dir;
    CILData il;
    il.AddNewLine("LD X0");
    il.AddNewLine("OUT Y0");
    il.GetLVTList().Add({"speed", "LM16", "set point", LVT_IN, 2, 0});
    CDBData db;
    db.SetText("D0 = 5\n");
    CGVTTable gvt;
    gvt.GetList().Add({"Start", "X0", "start button", 0, 0});
    CSysBlockData sys;
    sys.SetRecord("Filter", std::string("\x00\x0A", 2));
    CLDData ld = MakeLadder();
    CSFCData sfc;
    ASSERT_TRUE(g_fParseSFCGrid("=S0\nT\nS20\n", *sfc.GetSFCMap()));
    const std::vector<std::pair<int, CBaseData*>> filled = {
        {0, &il}, {1, &ld}, {2, &sfc}, {3, &gvt}, {4, &db}, {5, &sys}};
    for (const auto& [type, data] : filled) {
        SCOPED_TRACE(type);
        std::string path = dir.File("full" + std::to_string(type));
        ASSERT_TRUE(data->SaveFile(path)) << data->GetLastError();
        auto back = g_fCreateDataObject(type);
        ASSERT_TRUE(back->OpenFile(path)) << back->GetLastError();
        EXPECT_EQ(back->SaveToBytes(), data->SaveToBytes());
        EXPECT_NE(back->SaveToBytes(), g_fCreateDataObject(type)->SaveToBytes());
    }
    CILData ilBack;
    ASSERT_TRUE(ilBack.OpenFile(dir.File("full0")));
    EXPECT_EQ(ilBack.GetText(), "LD X0\nOUT Y0\n");
    ASSERT_EQ(ilBack.GetLVTList().GetCount(), 1);
    const CLVTItem& local = ilBack.GetLVTList().Items()[0];
    EXPECT_EQ(local.strName, "speed");
    EXPECT_EQ(local.strAddress, "LM16");
    EXPECT_EQ(local.strComment, "set point");
    EXPECT_EQ(local.nIOType, LVT_IN);
    EXPECT_EQ(local.nDataType, 2);
    CGVTTable gvtBack;
    ASSERT_TRUE(gvtBack.OpenFile(dir.File("full3")));
    ASSERT_EQ(gvtBack.GetList().GetCount(), 1);
    EXPECT_EQ(gvtBack.GetList().Items()[0].strComment, "start button");
    CSysBlockData sysBack;
    ASSERT_TRUE(sysBack.OpenFile(dir.File("full5")));
    std::string record;
    ASSERT_TRUE(sysBack.GetRecord("Filter", record));
    EXPECT_EQ(record, std::string("\x00\x0A", 2));
    CSFCData sfcBack;
    ASSERT_TRUE(sfcBack.OpenFile(dir.File("full2")));
    EXPECT_EQ(sfcBack.GetSFCMap()->GetCount(), 3);
}

TEST(DataObjects, ObjectOfAnotherKindRefusesTheFile)
{
    CTestTempDir dir;
    CILData il;
    il.AddNewLine("LD X0");
    ASSERT_TRUE(il.SaveFile(dir.File("a.il")));
    CDBData db;
    db.SetText("keep");
    EXPECT_FALSE(db.OpenFile(dir.File("a.il")));
    EXPECT_NE(db.GetLastError().find("another kind"), std::string::npos) << db.GetLastError();
    EXPECT_EQ(db.GetText(), "keep");
}

TEST(DataObjects, PlainTextFileIsRefusedAndNothingChanges)
{
    CILData il;
    il.SetText("old text\n");
    EXPECT_FALSE(il.OpenFile(TARVIK_TEST_DATA_DIR "/plain_text_program.il"));
    EXPECT_NE(il.GetLastError().find("not a program"), std::string::npos) << il.GetLastError();
    EXPECT_EQ(il.GetText(), "old text\n");
}

TEST(DataObjects, MissingFileGivesAClearError)
{
    CTestTempDir dir;
    CLDData ld;
    EXPECT_FALSE(ld.OpenFile(dir.File("none.ld")));
    EXPECT_NE(ld.GetLastError().find("none.ld"), std::string::npos);
}

TEST(DataObjects, LadderRoundTripKeepsElementsNetworksAndLocals)
{
    CTestTempDir dir;
    CLDData ld = MakeLadder();
    ASSERT_TRUE(ld.SaveFile(dir.File("p.ld")));
    CLDData back;
    ASSERT_TRUE(back.OpenFile(dir.File("p.ld"))) << back.GetLastError();
    EXPECT_EQ(g_fRenderLDGrid(back), g_fRenderLDGrid(ld));
    EXPECT_EQ(back.GetNetworks(), std::vector<int>{0});
    ASSERT_EQ(back.GetLVTList().GetCount(), 1);
    EXPECT_EQ(back.GetLVTList().Items()[0].strAddress, "D10");
    EXPECT_EQ(back.GetElem(0, 3)->GetText(), "MOV D0 D1"); // the box covers columns 2..4
}

// A local variable of a kind or data type no variable has cannot come from
// the pane: the file is refused, and the program read before stays.
TEST(DataObjects, ALocalVariableOfNoKnownTypeIsADamagedFile)
{
    CTestTempDir dir;
    CLDData good = MakeLadder();
    ASSERT_TRUE(good.SaveFile(dir.File("good.ld")));
    for (CLVTItem bad : {CLVTItem{"x", "", "", LVT_IN, 3, 0}, CLVTItem{"x", "", "", 7, 2, 0}}) {
        CLDData damaged = MakeLadder();
        damaged.GetLVTList().Add(bad);
        ASSERT_TRUE(damaged.SaveFile(dir.File("bad.ld")));
        CLDData reader;
        ASSERT_TRUE(reader.OpenFile(dir.File("good.ld")));
        EXPECT_FALSE(reader.OpenFile(dir.File("bad.ld"))) << bad.nIOType << " " << bad.nDataType;
        EXPECT_EQ(reader.GetLVTList().GetCount(), 1);
    }
}

TEST(DataObjects, EveryTruncationOfAFileIsRefusedAndTheObjectKeepsItsContent)
{
    CLDData ld = MakeLadder();
    std::string bytes = ld.SaveToBytes();
    CLDData target;
    ASSERT_TRUE(g_fParseLDGrid("(Y7)\n", target));
    std::string before = target.SaveToBytes();
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        ASSERT_FALSE(target.LoadFromBytes(std::string_view(bytes).substr(0, n), &error)) << n;
        ASSERT_FALSE(error.empty());
        ASSERT_EQ(target.SaveToBytes(), before) << "half-loaded after a cut at " << n;
    }
    EXPECT_TRUE(target.LoadFromBytes(bytes));
}

TEST(DataObjects, DamagedBodyAndExtraBytesAreRefused)
{
    CSFCData sfc;
    ASSERT_TRUE(g_fParseSFCGrid("=S0\nT\nS20\n", *sfc.GetSFCMap()));
    std::string bytes = sfc.SaveToBytes();
    std::string flipped = bytes;
    flipped[20] ^= 0x40;
    CSFCData back;
    std::string error;
    EXPECT_FALSE(back.LoadFromBytes(flipped, &error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_FALSE(back.LoadFromBytes(bytes + "x", &error));
    EXPECT_EQ(back.GetSFCMap()->GetCount(), 0);
    ASSERT_TRUE(back.LoadFromBytes(bytes, &error)) << error;
    EXPECT_EQ(back.GetSFCMap()->GetCount(), 3);
    // A transition comes back with its inner ladder.
    EXPECT_TRUE(back.GetSFCMap()->Lookup(1, 0)->GetLDData()->HasValidElem());
}

TEST(DataObjects, NewerFormatVersionIsRefused)
{
    CDBData db;
    std::string bytes = db.SaveToBytes();
    bytes[8] = 9; // format version
    std::string error;
    EXPECT_FALSE(db.LoadFromBytes(bytes, &error));
    EXPECT_NE(error.find("version"), std::string::npos) << error;
}

TEST(DataObjects, EncryptedProgramOpensThroughDecryptionAndStaysEncrypted)
{
    CTestTempDir dir;
    CILData il;
    il.AddNewLine("LD X0");
    il.SetPassword("secret");
    std::string path = dir.File("enc.il");
    ASSERT_TRUE(il.SaveFile(path));
    int crypted = 0;
    ASSERT_TRUE(CCrypter::IsCrypted(path, crypted));
    EXPECT_EQ(crypted, 1);
    EXPECT_EQ(ReadAll(path).find("LD X0"), std::string::npos);

    CILData back;
    ASSERT_TRUE(back.OpenFile(path)) << back.GetLastError();
    EXPECT_EQ(back.GetText(), "LD X0\n");
    EXPECT_TRUE(back.IsEncrypted());
    EXPECT_TRUE(back.IsLocked());
    back.AddNewLine("OUT Y0");
    ASSERT_TRUE(back.SaveFile(path));
    int match = 0;
    ASSERT_TRUE(CCrypter::VerifyPSW(path, "secret", g_fGetProgramCipherParameter(), match));
    EXPECT_EQ(match, 1);
}

TEST(DataObjects, LibraryFileCarriesTagKindTypeAndDescription)
{
    CTestTempDir dir;
    CLDData ld = MakeLadder();
    ld.SetLibOprMod();
    ld.SetLibPrgProp(1, 1, "pump control");
    std::string path = dir.File("PUMP.EXP");
    ASSERT_TRUE(ld.SaveFile(path));

    std::string tag, desc, error;
    uint16_t kind = 0, type = 0;
    ASSERT_TRUE(CBaseData::ReadLibPrgInfo(path, tag, desc, kind, type, &error)) << error;
    EXPECT_EQ(tag, "Tarvik");
    EXPECT_EQ(desc, "pump control");
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(type, 1);

    CLDData back;
    EXPECT_FALSE(back.OpenFile(path)); // not in library mode: refused
    back.SetLibOprMod();
    ASSERT_TRUE(back.OpenFile(path)) << back.GetLastError();
    EXPECT_EQ(g_fRenderLDGrid(back), g_fRenderLDGrid(ld));
    back.GetLibPrgInfo(tag, desc, kind, type);
    EXPECT_EQ(desc, "pump control");

    // An ordinary program file is no library file.
    CLDData plain = MakeLadder();
    ASSERT_TRUE(plain.SaveFile(dir.File("plain.ld")));
    EXPECT_FALSE(CBaseData::ReadLibPrgInfo(dir.File("plain.ld"), tag, desc, kind, type, &error));
}

TEST(DataObjects, EncryptedProgramStaysEncryptedInsideALibraryFile)
{
    CTestTempDir dir;
    CILData il;
    il.AddNewLine("LD X0 // pump secret");
    il.SetPassword("secret");
    ASSERT_TRUE(il.SaveFile(dir.File("enc.il")));

    CILData exported;
    ASSERT_TRUE(exported.OpenFile(dir.File("enc.il"))) << exported.GetLastError();
    exported.SetLibOprMod();
    exported.SetLibPrgProp(1, 0, "");
    std::string library = dir.File("ENC.EXP");
    ASSERT_TRUE(exported.SaveFile(library)) << exported.GetLastError();
    EXPECT_EQ(ReadAll(library).find("pump secret"), std::string::npos);

    CILData imported;
    imported.SetLibOprMod();
    ASSERT_TRUE(imported.OpenFile(library)) << imported.GetLastError();
    EXPECT_TRUE(imported.IsEncrypted());
    EXPECT_EQ(imported.GetText(), "LD X0 // pump secret\n");
    imported.SetLibOprMod(false);
    std::string back = dir.File("back.il");
    ASSERT_TRUE(imported.SaveFile(back));
    int match = 0;
    ASSERT_TRUE(CCrypter::VerifyPSW(back, "secret", g_fGetProgramCipherParameter(), match));
    EXPECT_EQ(match, 1);
}

TEST(DataObjects, ConversionLinesKeepTheirOrigin)
{
    CILData il;
    il.AddNewLine("// typed");
    il.PrepairAddConvertText();
    il.AddConvertLine("LD X0", 2, 3, 0, 0, 2);
    il.AddConvertLine("OUT Y0", 2, 3, 0, 1, 2);
    il.AddConvertLine("STL S20", 4, 3, -1, -1, 2);
    il.CombinIL();
    EXPECT_EQ(il.GetText(), "// typed\nLD X0\nOUT Y0\nSTL S20\n");
    structPrgPosition pos;
    EXPECT_FALSE(il.GetConvertPos(0, pos));
    ASSERT_TRUE(il.GetConvertPos(2, pos));
    EXPECT_EQ(pos.nSFCRow, 2);
    EXPECT_EQ(pos.nLDCol, 1);
    EXPECT_EQ(pos.nPosKind, 1);
    ASSERT_TRUE(il.GetConvertPos(3, pos));
    EXPECT_EQ(pos.nPosKind, 2);
    EXPECT_FALSE(il.GetConvertPos(4, pos));

    CILData back;
    ASSERT_TRUE(back.LoadFromBytes(il.SaveToBytes()));
    ASSERT_TRUE(back.GetConvertPos(2, pos));
    EXPECT_EQ(pos.nSFCCol, 3);
}

TEST(DCenterTest, LoadAllAndSaveAllRoundTripAndReportADamagedFile)
{
    CTestTempDir dir;
    std::string gvt = dir.File("DATA/GVT.gvt"), ref = dir.File("ref.crf"), sys = dir.File("sys.ssb"),
                inv = dir.File("inv.lnk");
    {
        CDCenter center;
        center.SetProjectPath(dir.File("Demo.tvp"));
        EXPECT_EQ(center.GetProjectPath(), dir.Path());
        EXPECT_EQ(center.GetProjectName(), "Demo");
        center.GetGVTList()->Add({"Start", "X0", "start button", 1});
        center.GetSysBlockInfoPtr()->SetRecord("Retention", std::string("\x01\x02", 2));
        center.GetLinkedData()->Devices().push_back({"inv1", "VF20", 1, 3});
        auto* info = new CRefInfo;
        info->strElement = "X0";
        info->strFile = "MAIN";
        center.GetCrossRefData()->Add(info);
        // The DATA folder does not exist: that save fails, the others are done.
        EXPECT_TRUE(center.LoadAll(gvt, ref, sys, inv) == 0); // nothing there yet
        center.GetGVTList()->Add({"Start", "X0", "start button", 1});
        EXPECT_EQ(center.SaveAll(sys), 0);
        EXPECT_NE(center.GetLastError().find("GVT.gvt"), std::string::npos);
        gvt = dir.File("GVT.gvt");
        EXPECT_TRUE(center.SaveGVTTable(gvt));
        center.GetCrossRefData()->Add(new CRefInfo{*center.GetCrossRefData()->GetAt(0)});
        EXPECT_TRUE(center.SaveAll(""));
    }
    CDCenter center;
    EXPECT_TRUE(center.LoadAll(gvt, ref, sys, inv)) << center.GetLastError();
    std::string address;
    EXPECT_EQ(center.GetGVTList()->FindAddressByName("start", address), 1);
    EXPECT_EQ(address, "X0");
    std::string rec;
    EXPECT_TRUE(center.GetSysBlockInfoPtr()->GetRecord("Retention", rec));
    EXPECT_EQ(rec, std::string("\x01\x02", 2));
    EXPECT_EQ(center.GetLinkedData()->Devices().at(0).nStation, 3);

    // A damaged cross reference does not stop the other tables.
    platform::g_fWriteFileAtomic(ref, "TVKDXREF\x01");
    CDCenter again;
    EXPECT_EQ(again.LoadAll(gvt, ref, sys, inv), 0);
    EXPECT_NE(again.GetLastError().find("truncated"), std::string::npos) << again.GetLastError();
    EXPECT_EQ(again.GetGVTList()->GetCount(), center.GetGVTList()->GetCount());
}

TEST(DCenterTest, HoldsReadersAndFeatureRecordOpaquely)
{
    CDCenter center;
    auto* hw = reinterpret_cast<IHWLexer*>(0x10);
    auto* inst = reinterpret_cast<IInstLexer*>(0x20);
    center.SetLexer(hw, inst, nullptr);
    EXPECT_EQ(center.GetHardwareLexer(), hw);
    EXPECT_EQ(center.GetInstructionLexer(), inst);
    structModCharacter mc{};
    mc.InOutOnline = 1;
    mc.SupportedGuide = 3;
    center.SetModCharacter(mc);
    EXPECT_EQ(center.GetModCharacter().InOutOnline, 1);
    EXPECT_EQ(center.GetModCharacter().SupportedGuide, 3u);
    center.SetMitsFile("/tmp/x.wpg");
    EXPECT_EQ(center.GetMitsFile(), "/tmp/x.wpg");
    EXPECT_FALSE(center.GetLcdCfg()->GetPasswordPrompt().empty());
}

// The compile's flags are the model's: each follows its field of the feature
// record, and a record without them clears them again (a model change).
TEST(DCenterTest, CompileFlagsFollowTheFeatureRecord)
{
    CDCenter center;
    structModCharacter mc{};
    mc.Reverse = 1;
    mc.DBCompress = 1;
    mc.CryptSupport = 1;
    mc.POUCompress = 2;
    center.SetModCharacter(mc);
    EXPECT_EQ(center.m_nByteOrder, 1);
    EXPECT_EQ(center.m_nDBFormat, 1);
    EXPECT_EQ(center.m_nPrgEncrypt, 1);
    EXPECT_EQ(center.m_nPOUTableFlag, 1);
    structModCharacter little{};
    little.DBCompress = 1;
    center.SetModCharacter(little);
    EXPECT_EQ(center.m_nByteOrder, 0);
    EXPECT_EQ(center.m_nDBFormat, 1);
    EXPECT_EQ(center.m_nPrgEncrypt, 0);
    EXPECT_EQ(center.m_nPOUTableFlag, 0);
}

TEST(DataObjects, GlobalVariableTablesKeepTheirVariablesAndTheDefaultTableStays)
{
    CGVTTable table;
    CGVTList& list = table.GetList();
    const int motors = list.AddTable("Motors");
    EXPECT_EQ(motors, 1);
    EXPECT_EQ(list.GetEmptyTableNum(), 2);
    list.Add({"Start", "X0", "", 0, 0});
    list.Add({"Run", "Y0", "", 0, motors});
    CGVTTable back;
    ASSERT_TRUE(back.LoadFromBytes(table.SaveToBytes()));
    EXPECT_EQ(back.GetList().GetarrayFileIdSize(), 2);
    EXPECT_EQ(back.GetList().Items()[1].nTableID, motors);
    EXPECT_TRUE(back.GetList().TableNameIsSame("motors"));
    EXPECT_FALSE(back.GetList().DeleteTableAndList(0));
    EXPECT_TRUE(back.GetList().DeleteTableAndList(motors));
    EXPECT_EQ(back.GetList().GetCount(), 1);
    EXPECT_EQ(back.GetList().GetEmptyTableNum(), 1);
}

// A monitor table of the first format (address, value format, comment) opens
// as items of the current one: the format gives the type and display.
TEST(DataObjects, AMonitorTableOfTheFirstFormatOpensWithTypesAndFormats)
{
    platform::CByteWriter body;
    const std::pair<const char*, int> rows[] = {{"D0", 0}, {"D1", 1}, {"D2", 2}, {"D4", 3}, {"X7", 4}};
    body.PutU32(5);
    for (const auto& [address, format] : rows) {
        CBaseData::PutText(body, address);
        body.PutI32(format);
        CBaseData::PutText(body, "a comment");
    }
    uint32_t sum = 0;
    for (unsigned char c : body.Bytes()) sum += c;
    platform::CByteWriter file;
    file.PutBytes("TVKDMONT");
    file.PutU16(1);
    file.PutU16(0);
    file.PutSizedBytes(body.Bytes());
    file.PutU32(sum);
    CElemMonData table;
    std::string error;
    ASSERT_TRUE(table.LoadFromBytes(file.Take(), &error)) << error;
    ASSERT_EQ(table.GetCount(), 5);
    const std::pair<const char*, int> expected[] = {{"WORD", 1}, {"WORD", 2}, {"WORD", 0}, {"REAL", 1}, {"BOOL", 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table.GetAt(i)->GetElement(), rows[i].first);
        EXPECT_EQ(table.GetAt(i)->GetDataTypeStr(), expected[i].first) << i;
        EXPECT_EQ(table.GetAt(i)->GetDisplayType(), expected[i].second) << i;
    }
    // Saved again, it is a file of the current format that reads back the same.
    CElemMonData again;
    ASSERT_TRUE(again.LoadFromBytes(table.SaveToBytes()));
    EXPECT_EQ(again.GetElemMonArray(), table.GetElemMonArray());
    EXPECT_FALSE(again.IsVersion1Dot0());
}

// Writes the seed inputs of the fuzz harnesses from the project's own
// writers: fuzz_make_seeds <corpus folder>. Each seed starts with the byte
// that chooses the harness's reader, where the harness has several.
#include "SimHarness.h"
#include "comm/ModbusFrame.h"
#include "commcfg/can/CanPortSetting.h"
#include "commcfg/modules/CommModals.h"
#include "editors/ladder/LadderClip.h"
#include "comm/ModbusProtocol.h"
#include "comm/ProCPP.h"
#include "comm/ProtocolBase.h"
#include "model/DataObjectFactory.h"
#include "model/ILData.h"
#include "model/LCDData.h"
#include "model/LDData.h"
#include "model/LDGridNotation.h"
#include "model/PLCFile.h"
#include "model/POUTable.h"
#include "model/SFCData.h"
#include "model/SoftAddr.h"
#include "model/SysBlockData.h"
#include "model/TextBaseData.h"
#include "model/VarTable.h"
#include "online/ElemValueFile.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "sim/host/FlashImageFile.h"

#include <cstdio>
#include <string>

namespace {

std::string g_strRoot;

void Seed(const std::string& harness, const std::string& name, const std::string& bytes, int chooser = -1)
{
    const std::string folder = g_strRoot + "/" + harness;
    platform::g_fMakeDirectories(folder);
    std::string content = chooser >= 0 ? std::string(1, static_cast<char>(chooser)) + bytes : bytes;
    if (!platform::g_fWriteFileAtomic(folder + "/" + name, content))
        std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), name.c_str());
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

void DataObjects()
{
    // The harness's kinds in order: 0 IL, 1 LD, 2 SFC, 3 GVT, 4 DB, 5 system block, 6, 7, 8, 11, 12.
    CILData il;
    il.AddNewLine("LD X0");
    il.AddNewLine("OUT Y0");
    Seed("data_objects", "il", il.SaveToBytes(), 0);
    CLDData ld;
    g_fParseLDGrid("[X0]| [X1]| {MOV D0 D1}\n.     [/X2]\n#a comment\n", ld);
    Seed("data_objects", "ld", ld.SaveToBytes(), 1);
    CSFCData sfc;
    g_fParseSFCGrid("=S0\nT\nS20\n", *sfc.GetSFCMap());
    Seed("data_objects", "sfc", sfc.SaveToBytes(), 2);
    CGVTTable gvt;
    gvt.GetList().Add({"Start", "X0", "start button", 0, 0});
    Seed("data_objects", "gvt", gvt.SaveToBytes(), 3);
    CDBData db;
    db.SetText("D0 5\nD1 -3\n");
    Seed("data_objects", "db", db.SaveToBytes(), 4);
    CSysBlockData sys;
    sys.SetRecord("Filter", std::string("\x00\x0A", 2));
    Seed("data_objects", "sysblock", sys.SaveToBytes(), 5);
    const int others[] = {6, 7, 8};
    for (int i = 0; i < 3; ++i)
        Seed("data_objects", "kind" + std::to_string(others[i]), g_fCreateDataObject(others[i])->SaveToBytes(), 6 + i);
    CLCDGraphData screen;
    for (int kind : {LCD_CTRL_TEXT, LCD_CTRL_DATA, LCD_CTRL_INFO, LCD_CTRL_PIC}) {
        auto control = CCtrlBase::Create(kind);
        control->m_rect = {16 * kind, 16, 16 * kind + 16, 32};
        control->m_strText = "Speed";
        screen.m_arrCtrl.push_back(std::move(control));
    }
    static_cast<CtrlInfo&>(*screen.m_arrCtrl[2]).m_arrInfo = {"OFF", "ON"};
    Seed("data_objects", "lcd-screen", screen.SaveToBytes(), 9);
    CLCDCfgData cfg;
    cfg.SetPassword(2, "123");
    cfg.m_arrAlarm = {"Overheat", "Door open"};
    cfg.m_wFKey[3][0] = 0x1005;
    Seed("data_objects", "lcd-config", cfg.SaveToBytes(), 10);
}

void ImageTables()
{
    std::vector<structPOUItem> items(2);
    items[0] = {0, "MAIN", 0, -1, "MAIN.il", {}, {}};
    items[1] = {1, "SBR_1", 1, -1, "SBR_1.il", {}, {}};
    std::string pou;
    if (CPOUTable::BuildVKRPOU(items, 0, 0, pou))
        Seed("image_tables", "pou", pou, 0);
    if (CPOUTable::BuildVKRPOU(items, 0, 1, pou))
        Seed("image_tables", "pou-params", pou, 1);
    CGVTList list;
    list.Add({"Start", "X0", "start button", 0, 0});
    std::string gvt;
    if (CGVTTable::BuildVKRFile(list, nullptr, gvt))
        Seed("image_tables", "gvt", gvt, 2);
    CPLCFile head;
    std::string framed;
    head.WriteVKRFileHead(framed, 3, 2);
    framed += "data";
    CPLCFile::WriteVKRFileTail(framed, 2);
    Seed("image_tables", "framed", framed, 3);
}

void DefinitionXml()
{
    std::string xml;
    if (platform::g_fReadWholeFile(TARVIK_SOURCE_DIR "/defs/tests/data/hardware_partial.xml", xml))
        Seed("definition_xml", "hardware", xml, 0);
    if (platform::g_fReadWholeFile(TARVIK_SOURCE_DIR "/defs/tests/data/instruction_extended.xml", xml))
        Seed("definition_xml", "instructions", xml, 1);
    if (platform::g_fReadWholeFile(TARVIK_BINARY_DIR "/defs/models/QX310KA/SPEC_MODULES_en.xml", xml))
        Seed("definition_xml", "module-definitions", xml, 2);
    if (platform::g_fReadWholeFile(TARVIK_SOURCE_DIR "/defs/tests/data/mdi_catalogue.xml", xml))
        Seed("definition_xml", "linked-devices", xml, 3);
    if (platform::g_fReadWholeFile(TARVIK_BINARY_DIR "/defs/power/AMP_DEFINE_en.xml", xml))
        Seed("definition_xml", "power-table", xml, 4);
}

void CommReplies()
{
    structFrame frame;
    const uint8_t data[] = {0x00, 0x6C, 0x07, 0xD1};
    g_fBuildFrame(sizeof data, 0x74, 1, data, frame, 0);
    Seed("comm_replies", "frame", Text(CProCPP::SerializeFrame(frame)), 0);
    CSoftAddrMap map;
    map.AddElem({"D100", "5", softaddr::kWord, 0, 0, 0});
    map.AddElem({"M3", "ON", softaddr::kBool, 0, 0, 0});
    std::vector<uint8_t> records;
    if (CProtocolBase::BuildElemList(map, true, records))
        Seed("comm_replies", "elements", Text(records), 0);
    const structModbusFrame reply = g_fMakeModbusFrame(1, 3, {0x04, 0x00, 0x05, 0x12, 0x34});
    Seed("comm_replies", "modbus-read", Text(CModbusProtocol::SerializeRequest(reply)), 1);
    const structModbusFrame write = g_fMakeModbusFrame(1, 16, {0x00, 0x00, 0x00, 0x01});
    Seed("comm_replies", "modbus-write", Text(CModbusProtocol::SerializeRequest(write)), 1);
}

void Simulator()
{
    using simtest::Code;
    using simtest::ProgramBlock;
    const std::string program =
        ProgramBlock(Code({"LD X0", "OR Y0", "ANI X1", "OUT Y0", "LD X2", "AND M5", "OUT Y1", "FEND"}));
    sim::CFlashBuffers buffers;
    buffers.Store(1, program);
    Seed("simulator_image", "flash-image", sim::CFlashImageFile::Serialize(buffers));
    Seed("simulator_program", "program", program);
    // Instructions alone (the harness also runs its input as the code of an
    // intact block): numbers on both sides of the ends of their tables.
    Seed("simulator_program", "indexes",
         Code({"LD SM0", "EU 999", "ED 1000", "OUT LM63", "SET LM64", "FOR K2", "MOV K5 D0Z0", "MOV K5 K4LM56", "NEXT",
               "NEXT", "RAMP K0 K100 D0 K4 M0", "SPD X5 K100 D10", "LD S999", "OUT S999", "OUT Y7", "FEND"}));
    // Frames: command, sequence, length, data. Information, run, state, stop.
    const std::string frames("\x74\x01\x00" "\x54\x02\x00" "\x5A\x03\x00" "\x55\x04\x00", 12);
    Seed("simulator_frames", "frames", frames);
    // The program's records as an upload hands them over: big-endian, with the unit table.
    Seed("ucode_upload", "logic", Code({"LD X0", "OR Y0", "ANI X1", "OUT Y0", "FEND"}) + std::string("\xFF\xFF", 2), 3);
}

void ILLines()
{
    Seed("il_lines", "logic", "LD X0\nOR Y0\nANI X1\nOUT Y0\nLD X2\nTON T0 100\nLD T0\nOUT Y1\nFEND\n");
    Seed("il_lines", "data", "LD SM0\nMOV 100 D10\nADD D10 D11 D12\nLD>= D12 K5\nOUT M0\nCALL SBR_1\n");
}

void ForeignProgram()
{
    // The 24-byte head of kind 7 with head byte 2 and the length, records, END.
    std::string file(24, '\0');
    file[0] = file[1] = static_cast<char>(0xAA);
    file[3] = 7;
    file[5] = 1;
    file[6] = 2;
    file += std::string("\x04\x9C\x0A\x04" "\x03\x25\x03" "\x05\x90\x40\x1F\x05" "\x03\x34\x03", 16);
    file[22] = static_cast<char>(file.size() >> 8);
    file[23] = static_cast<char>(file.size() & 0xFF);
    Seed("foreign_program", "small", file);
}

void ElemValueFile()
{
    const std::string path = g_strRoot + "/backup.tmp";
    structElemValueFile backup{100, 102, {1, 2, 65535}};
    std::string bytes;
    if (g_fWriteElemValueFile(path, backup) && platform::g_fReadWholeFile(path, bytes))
        Seed("elem_value_file", "three", bytes);
    std::remove(path.c_str());
}

void LadderClip()
{
    CLDData data;
    std::string error;
    if (!g_fParseLDGrid("[X0]| [X1] (Y0)\n[X2]| [X3]\n#note", data, &error)) {
        std::fprintf(stderr, "ladder clip seed: %s\n", error.c_str());
        return;
    }
    const std::string block = g_fWriteLadderClip(data, 0, 2, 0, 2);
    Seed("ladder_clip", "two-rows-line-comment", block);
    Seed("ladder_clip", "without-markers", block.substr(8));
    Seed("ladder_clip", "one-contact", g_fWriteLadderClip(data, 1, 1, 1, 1));
}

void CanPorts()
{
    structCanPortSetting setting;
    setting.nProtocol[0] = CANPROTOCOL_MASTER;
    CCommCanOpen& master = setting.Ports[0].Master.Master;
    structSLAVEINFO slave;
    slave.nodeId = slave.nodeCopy = 1;
    slave.txCount = slave.rxCount = 1;
    slave.txPdo[0].mappedCount = 2;
    slave.txPdo[0].mapping[0] = 0x60000108;
    slave.txPdo[0].mapping[1] = 0x64010110;
    slave.txPdo[0].accessAddress[0] = 100;
    slave.txPdo[0].accessAddress[1] = 101;
    slave.edsFileName = "io.eds";
    master.slaves.push_back(slave);
    master.rxMap.count = 2;
    master.rxMap.address[0] = 100;
    master.rxMap.address[1] = 101;
    Seed("can_ports", "one-master", g_fCanPortsBytes(setting));
    Seed("can_ports", "no-masters", g_fCanPortsBytes(structCanPortSetting{}));
}

void CommModules()
{
    CCommModals modules;
    for (uint16_t type = COMMMODAL_PROFIBUS; type <= COMMMODAL_CANBUS; ++type)
        modules.push_back(g_fNewCommModal(type));
    auto& master = dynamic_cast<CCommCanOpen&>(*modules[COMMMODAL_CANOPEN - 1]);
    structSLAVEINFO slave;
    slave.nodeId = slave.nodeCopy = 2;
    slave.txCount = 1;
    slave.txPdo[0].mappedCount = 1;
    slave.txPdo[0].mapping[0] = 0x60000110;
    slave.txPdo[0].accessAddress[0] = 200;
    slave.edsFileName = "drive.eds";
    master.slaves.push_back(slave);
    master.rxMap.count = 1;
    master.rxMap.size[0] = 2;
    master.rxMap.address[0] = 200;
    auto& canbus = dynamic_cast<CCommCANBUS&>(*modules[COMMMODAL_CANBUS - 1]);
    canbus.m_Receive[0] = structCanRCVItem{0, 0x123, 5100, 4, 10};
    canbus.m_Send[1] = structCanSendItem{1, 5200, 2, 11};
    Seed("comm_modules", "every-type", g_fCommModalsBytes(modules));
    CCommModals one;
    one.push_back(g_fNewCommModal(COMMMODAL_CANOPEN));
    Seed("comm_modules", "empty-master", g_fCommModalsBytes(one));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds <corpus folder>\n");
        return 2;
    }
    g_strRoot = argv[1];
    DataObjects();
    ImageTables();
    DefinitionXml();
    CommReplies();
    Simulator();
    ILLines();
    ForeignProgram();
    ElemValueFile();
    LadderClip();
    CanPorts();
    CommModules();
    return 0;
}

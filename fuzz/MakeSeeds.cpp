// Writes the seed inputs of the fuzz harnesses from the project's own
// writers: fuzz_make_seeds <corpus folder>. Each seed starts with the byte
// that chooses the harness's reader, where the harness has several.
#include "SimHarness.h"
#include "comm/Frame.h"
#include "comm/ModbusFrame.h"
#include "commcfg/gprs/GPRSConfigData.h"
#include "commcfg/can/CanPortSetting.h"
#include "commcfg/modules/CommModals.h"
#include "editors/ladder/LadderClip.h"
#include "editors/sfc/SFCClip.h"
#include "help/HelpCatalogue.h"
#include "comm/ModbusProtocol.h"
#include "comm/ProCPP.h"
#include "comm/ProtocolBase.h"
#include "model/DataObjectFactory.h"
#include "model/FileProp.h"
#include "model/ILData.h"
#include "model/LCDData.h"
#include "model/LCDLattice.h"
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
#include "platform/ByteStream.h"
#include "platform/PathUtil.h"
#include "platform/Registry.h"
#include "platform/TextCodec.h"
#include "project/ProjectLock.h"
#include "sim/Communication.h"
#include "sim/host/FlashImageFile.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Set once in main from the command line before the first builder runs. Seed prefixes it to the
// corpus paths, and the builders that need a temporary file put it directly under this folder,
// outside the harness folders.
std::string g_strRoot;

// Writes one corpus file as root/harness/name and creates the harness folder first, so a builder
// needs no preparation. The same harness and name written twice leave the later content. A failed
// write is reported on stderr and the run goes on with the next seed.
void Seed(const std::string& harness, const std::string& name, const std::string& bytes, int chooser = -1)
{
    const std::string folder = g_strRoot + "/" + harness;
    platform::g_fMakeDirectories(folder);
    // The test is >= 0 because 0 is a real chooser: it puts a zero byte in front of the content.
    // Only the default -1 leaves the bytes as they are, for harnesses that read their whole input
    // as data or whose caller builds the leading bytes itself.
    std::string content = chooser >= 0 ? std::string(1, static_cast<char>(chooser)) + bytes : bytes;
    if (!platform::g_fWriteFileAtomic(folder + "/" + name, content))
        std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), name.c_str());
}

// Copies by range, not up to a terminator, so zero bytes inside a frame or record survive the
// change to a string.
std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The chooser is a position in the harness's list, not the object's kind. The two agree up to 8;
// after that the screen, kind 11, is chosen by 9 and the LCD configuration, kind 12, by 10. A kind
// inserted into that list shifts the choosers behind it.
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
    // The length is given because the literal begins with a zero byte; built from the bare
    // literal, the record would be empty.
    sys.SetRecord("Filter", std::string("\x00\x0A", 2));
    Seed("data_objects", "sysblock", sys.SaveToBytes(), 5);
    const int others[] = {6, 7, 8};
    for (int i = 0; i < 3; ++i)
        Seed("data_objects", "kind" + std::to_string(others[i]), g_fCreateDataObject(others[i])->SaveToBytes(), 6 + i);
    CLCDGraphData screen;
    for (int kind : {LCD_CTRL_TEXT, LCD_CTRL_DATA, LCD_CTRL_INFO, LCD_CTRL_PIC}) {
        auto control = CCtrlBase::Create(kind);
        // The left edge comes from the kind, so controls of different kinds stand side by side
        // without overlapping: a kind numbered 2 would span 32 to 48 across and 16 to 32 down.
        control->m_rect = {16 * kind, 16, 16 * kind + 16, 32};
        control->m_strText = "Speed";
        screen.m_arrCtrl.push_back(std::move(control));
    }
    // Index 2 is the info control only because LCD_CTRL_INFO is third in the loop's list. The cast
    // isn't checked at run time, so a change to that list has to be followed here.
    static_cast<CtrlInfo&>(*screen.m_arrCtrl[2]).m_arrInfo = {"OFF", "ON"};
    Seed("data_objects", "lcd-screen", screen.SaveToBytes(), 9);
    CLCDCfgData cfg;
    cfg.SetPassword(2, "123");
    cfg.m_arrAlarm = {"Overheat", "Door open"};
    cfg.m_wFKey[3][0] = 0x1005;
    Seed("data_objects", "lcd-config", cfg.SaveToBytes(), 10);
}

// Choosers 0 to 3 select the table readers in the order of the seeds below. A table whose builder
// returns false gets no seed, and the others are still written.
void ImageTables()
{
    // The items' first fields count from 0 and match their positions in the vector. The same two
    // items serve both calls of BuildVKRPOU, which differ only in the third argument.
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
    // One string passes through head, payload and tail in that order. The payload is four bytes of
    // plain text, enough to put something between the two.
    CPLCFile head;
    std::string framed;
    head.WriteVKRFileHead(framed, 3, 2);
    framed += "data";
    CPLCFile::WriteVKRFileTail(framed, 2);
    Seed("image_tables", "framed", framed, 3);
}

// Takes real definition files instead of building XML here. A file that can't be read just leaves
// out its own seed, so the choosers 0 to 4 of the others stay the same.
void DefinitionXml()
{
    std::string xml;
    if (platform::g_fReadWholeFile(TARVIK_SOURCE_DIR "/defs/tests/data/hardware_partial.xml", xml))
        Seed("definition_xml", "hardware", xml, 0);
    if (platform::g_fReadWholeFile(TARVIK_SOURCE_DIR "/defs/tests/data/instruction_extended.xml", xml))
        Seed("definition_xml", "instructions", xml, 1);
    // This one and the power table come from the build folder, not the source folder, so they are
    // found only when the build has already put them there.
    if (platform::g_fReadWholeFile(TARVIK_BINARY_DIR "/defs/models/QX310KA/MODULES_en.xml", xml))
        Seed("definition_xml", "module-definitions", xml, 2);
    if (platform::g_fReadWholeFile(TARVIK_SOURCE_DIR "/defs/tests/data/mdi_catalogue.xml", xml))
        Seed("definition_xml", "linked-devices", xml, 3);
    if (platform::g_fReadWholeFile(TARVIK_BINARY_DIR "/defs/power/AMP_DEFINE_en.xml", xml))
        Seed("definition_xml", "power-table", xml, 4);
}

// Chooser 0 stands for the PLC's own protocol and 1 for Modbus. The element records are seeded
// bare, without a frame around them, although they share chooser 0 with a complete frame.
void CommReplies()
{
    structFrame frame;
    // The four bytes become the data of a frame with command 0x74 and sequence number 1. sizeof
    // gives the builder the length, so bytes can be added here without changing the call.
    const uint8_t data[] = {0x00, 0x6C, 0x07, 0xD1};
    g_fBuildFrame(sizeof data, 0x74, 1, data, frame, 0);
    Seed("comm_replies", "frame", Text(CProCPP::SerializeFrame(frame)), 0);
    CSoftAddrMap map;
    map.AddElem({"D100", "5", softaddr::kWord, 0, 0, 0});
    map.AddElem({"M3", "ON", softaddr::kBool, 0, 0, 0});
    std::vector<uint8_t> records;
    if (CProtocolBase::BuildElemList(map, true, records))
        Seed("comm_replies", "elements", Text(records), 0);
    // Function 3 answers with a byte count and then the registers, high byte first: 4 bytes hold
    // the two values 0x0005 and 0x1234. SerializeRequest also serves for a reply because Modbus
    // frames have the same outer layout in both directions.
    const structModbusFrame reply = g_fMakeModbusFrame(1, 3, {0x04, 0x00, 0x05, 0x12, 0x34});
    Seed("comm_replies", "modbus-read", Text(CModbusProtocol::SerializeRequest(reply)), 1);
    // The answer to function 16 carries no register values, only the start address, here 0, and
    // the number of registers written, here 1.
    const structModbusFrame write = g_fMakeModbusFrame(1, 16, {0x00, 0x00, 0x00, 0x01});
    Seed("comm_replies", "modbus-write", Text(CModbusProtocol::SerializeRequest(write)), 1);
}

// Feeds four harnesses from code that simtest::Code makes of instruction texts: the flash image,
// the program alone, the simulator's frames and the program upload.
void Simulator()
{
    using simtest::Code;
    using simtest::ProgramBlock;
    // The wrapped block is used twice, once stored in the flash buffers and serialized as an
    // image, and once by itself, so both harnesses start from the same valid program.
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
    // The string above is built with its length, four frames of three bytes, because each frame
    // ends with a zero length byte. Taken as a plain literal it would stop after the first two
    // bytes.
    Seed("simulator_frames", "frames", frames);
    // The program's records as an upload hands them over: big-endian, with the unit table.
    Seed("ucode_upload", "logic", Code({"LD X0", "OR Y0", "ANI X1", "OUT Y0", "FEND"}) + std::string("\xFF\xFF", 2), 3);
}

// These seeds are plain instruction text without a chooser byte. The first covers contacts, coils
// and a timer; the second covers data instructions, a comparison contact and a call, with
// constants written both bare and with K.
void ILLines()
{
    Seed("il_lines", "logic", "LD X0\nOR Y0\nANI X1\nOUT Y0\nLD X2\nTON T0 100\nLD T0\nOUT Y1\nFEND\n");
    Seed("il_lines", "data", "LD SM0\nMOV 100 D10\nADD D10 D11 D12\nLD>= D12 K5\nOUT M0\nCALL SBR_1\n");
}

// Joined values, as a user writes them on one line.
std::string Values(int count, int first, int step, const char* separator)
{
    std::string out;
    // The separator goes in front of each value but the first, so none is left at the end, and a
    // count of 0 gives an empty string. For example, Values(3, 10, 7, ",") gives "10,17,24".
    for (int i = 0; i < count; ++i) out += (i ? separator : "") + std::to_string(first + i * step);
    return out;
}

// Between them the seeds cover the line ends CR LF, LF and a lone CR, and values parted by commas,
// blanks and tabs, since pasted text can come with any of these.
void DBPaste()
{
    // Mixes decimal, 16# and 2# numbers, a lower case register name, a comment behind values, a
    // line that is only a comment and an empty line.
    Seed("db_paste", "short-lines", "D100    1, 2, 3        // speeds\r\nr5 16#FF,2#101 -7\r\n// a note\r\n\r\n");
    // Lines over the limit: a register line with a comment, a line that continues it, a doubled register.
    Seed("db_paste", "long-lines",
         "D400 " + Values(260, 1, 1, ", ") + " // 速度\n" + Values(200, 5000, 1, ",") + "\nDD5000 " + Values(250, 0, 3, " ") +
             "\n");
    // No LF occurs here, so a reader that splits only at LF would see one long line. The last line
    // names no register and holds 300 values, from 10 to 10 + 299 * 7 = 2103.
    Seed("db_paste", "lone-carriage-returns", "D1 1.5 -2.25E+3\rD2 70000 +5\r" + Values(300, 10, 7, "\t") + "\r");
}

void ForeignProgram()
{
    // The 24-byte head of kind 7 with head byte 2 and the length, records, END.
    std::string file(24, '\0');
    // The string starts as 24 zero bytes, so only the head bytes that differ from zero are set
    // from here on. The cast is needed because 0xAA doesn't fit a signed char.
    file[0] = file[1] = static_cast<char>(0xAA);
    file[3] = 7;
    file[5] = 1;
    file[6] = 2;
    // Each record is framed by its own length, which counts both length bytes: the first begins
    // and ends with 4 and is 4 bytes long, the third begins and ends with 5.
    file += std::string("\x04\x9C\x0A\x04" "\x03\x25\x03" "\x05\x90\x40\x1F\x05" "\x03\x34\x03", 16);
    // The length covers head and records, so it can be filled in only after the records are
    // appended. It is stored high byte first: 24 + 16 = 40 bytes give 0 here and 40 in the next
    // byte.
    file[22] = static_cast<char>(file.size() >> 8);
    file[23] = static_cast<char>(file.size() & 0xFF);
    Seed("foreign_program", "small", file);
}

// The writer works on a path, not on a string, so the file is written under the root, read back
// and handed to Seed. The two steps are joined by &&, so a failed write doesn't seed leftover
// content.
void ElemValueFile()
{
    const std::string path = g_strRoot + "/backup.tmp";
    // Three values for the addresses 100 to 102, both ends included. 65535 is the largest value 16
    // bits can hold.
    structElemValueFile backup{100, 102, {1, 2, 65535}};
    std::string bytes;
    if (g_fWriteElemValueFile(path, backup) && platform::g_fReadWholeFile(path, bytes))
        Seed("elem_value_file", "three", bytes);
    // Runs whether or not the seed was made, so no temporary file stays among the corpus folders.
    std::remove(path.c_str());
}

// The seeds are cut from one parsed network. If the notation doesn't parse, the reason goes to
// stderr and none of the three is written.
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
    // Drops the first 8 bytes of the block and keeps the rest unchanged. The block has to be at
    // least that long, since substr throws when its start lies beyond the end.
    Seed("ladder_clip", "without-markers", block.substr(8));
    Seed("ladder_clip", "one-contact", g_fWriteLadderClip(data, 1, 1, 1, 1));
}

// Builds one CANopen master with one slave whose transmit data the master receives, then adds a
// setting with its defaults as the smallest input.
void CanPorts()
{
    structCanPortSetting setting;
    setting.nProtocol[0] = CANPROTOCOL_MASTER;
    // A reference into the setting, so the slave and the receive map added below become part of
    // what is serialized.
    CCommCanOpen& master = setting.Ports[0].Master.Master;
    structSLAVEINFO slave;
    slave.nodeId = slave.nodeCopy = 1;
    slave.txCount = slave.rxCount = 1;
    slave.txPdo[0].mappedCount = 2;
    // A CANopen mapping entry packs index, sub-index and length in bits: 0x60000108 is object
    // 0x6000, sub-index 1, 8 bits, and 0x64010110 is object 0x6401, sub-index 1, 16 bits.
    slave.txPdo[0].mapping[0] = 0x60000108;
    slave.txPdo[0].mapping[1] = 0x64010110;
    slave.txPdo[0].accessAddress[0] = 100;
    slave.txPdo[0].accessAddress[1] = 101;
    slave.edsFileName = "io.eds";
    // The list takes a copy, so the slave has to be complete before this line; later changes to
    // the local variable wouldn't reach the master.
    master.slaves.push_back(slave);
    // The master's receive map repeats the two addresses of the slave's mapped entries, 100 and
    // 101. Both sides are set by hand here, so a change to one has to be made to the other.
    master.rxMap.count = 2;
    master.rxMap.address[0] = 100;
    master.rxMap.address[1] = 101;
    Seed("can_ports", "one-master", g_fCanPortsBytes(setting));
    Seed("can_ports", "no-masters", g_fCanPortsBytes(structCanPortSetting{}));
}

// The first seed holds one module of each type in the range, with data in the CANopen and CANBUS
// ones. The second is a lone CANopen module without slaves.
void CommModules()
{
    CCommModals modules;
    // Both ends are included and the modules are stored in type order. The lookups below at type -
    // 1 depend on this and on the first type being 1.
    for (uint16_t type = COMMMODAL_PROFIBUS; type <= COMMMODAL_CANBUS; ++type)
        modules.push_back(g_fNewCommModal(type));
    // A cast to a reference throws std::bad_cast if the module at this place has another type, so
    // a changed type order stops the program here instead of filling the wrong module.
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
    // The first field of each item repeats its slot: 0 in m_Receive[0] and 1 in m_Send[1].
    canbus.m_Receive[0] = structCanRCVItem{0, 0x123, 5100, 4, 10};
    canbus.m_Send[1] = structCanSendItem{1, 5200, 2, 11};
    Seed("comm_modules", "every-type", g_fCommModalsBytes(modules));
    CCommModals one;
    one.push_back(g_fNewCommModal(COMMMODAL_CANOPEN));
    Seed("comm_modules", "empty-master", g_fCommModalsBytes(one));
}


void ProjectFile()
{
    // The project file the program writes for a new project, as bytes and as text.
    std::string golden, text;
    // The stored file is UTF-16LE. Chooser 0 gets those bytes as they are, and chooser 1 gets the
    // UTF-8 text, which is also what the variants below are edited from. If reading or converting
    // fails, this harness gets no seeds.
    if (!platform::g_fReadWholeFile(TARVIK_SOURCE_DIR "/project/tests/data/golden_default.tvp", golden) ||
        !platform::g_fUtf16LEToUtf8(golden, text))
        return;
    Seed("project_file", "golden", golden, 0);
    Seed("project_file", "golden-text", text, 1);
    // Gives a copy of the text with the first occurrence of one piece replaced. When the piece
    // isn't found, the copy comes back unchanged, so after a change to the stored file a variant
    // can silently become a duplicate of "golden-text".
    auto variant = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        const size_t at = changed.find(from);
        if (at != std::string::npos)
            changed.replace(at, from.size(), to);
        return changed;
    };
    // An older file with the password in its older form ("1234").
    std::string old = variant("<project>", "<project id=\"MTIzNA==\">");
    // The version is changed directly in the string, because another call of variant would start
    // from the original text and lose the password. The 13 replaced characters are the 9 of the
    // opening tag, the 3 digits and the next "<".
    const size_t version = old.find("<Version>252<");
    if (version != std::string::npos)
        old.replace(version, 13, "<Version>200<");
    Seed("project_file", "older-with-password", old, 1);
    // A finding: a file id at the top of the range left no id for a new file.
    Seed("project_file", "file-id-at-the-top", variant("<file id=\"5\">", "<file id=\"2147483647\">"), 1);
    // A finding: a program counter at the top of the range overflowed when a program was added.
    Seed("project_file", "program-counter-at-the-top",
         variant("<MaxSubID>1</MaxSubID>", "<MaxSubID>2147483647</MaxSubID>"), 1);
}

// Saves one program of each language as a library file and reads it back, because SaveFile writes
// to a path. All of them share one temporary path, and each is read before the next is saved.
void ProgramLibrary()
{
    const std::string path = g_strRoot + "/library.tmp";
    CILData il;
    il.AddNewLine("LD X0");
    il.AddNewLine("OUT Y0");
    CLDData ld;
    g_fParseLDGrid("[X0]| [X1] (Y0)\n[X2]\n", ld);
    CSFCData sfc;
    g_fParseSFCGrid("=S0\nT\nS20\n", *sfc.GetSFCMap());
    // The table holds plain pointers to the three local objects, so it must not outlive them. The
    // chooser stands for the language: 0 IL, 1 LD, 2 SFC.
    struct {
        const char* name;
        CBaseData* program;
        int chooser;
        uint16_t kind;
    } programs[] = {{"il-subroutine", &il, 0, k_nProgSubroutine},
                    {"ld-interrupt", &ld, 1, k_nProgInterrupt},
                    {"sfc-subroutine", &sfc, 2, k_nProgSubroutine}};
    for (const auto& p : programs) {
        // Library mode and properties are set before SaveFile, so they are in place when the file
        // is written. The IL object keeps them after the loop, and the encrypted seed below reuses
        // it with only a password added.
        p.program->SetLibOprMod();
        p.program->SetLibPrgProp(p.kind, static_cast<uint16_t>(p.program->GetFileType()), "a library program");
        std::string bytes;
        if (p.program->SaveFile(path) && platform::g_fReadWholeFile(path, bytes))
            Seed("program_library", p.name, bytes, p.chooser);
    }
    // An encrypted program stays encrypted in its library file.
    il.SetPassword("secret");
    std::string bytes;
    if (il.SaveFile(path) && platform::g_fReadWholeFile(path, bytes))
        Seed("program_library", "il-encrypted", bytes, 0);
    std::remove(path.c_str());
}

// The defaults are stored first, from the untouched record; the changes after that affect only the
// second seed. The module name is outside ASCII, so its bytes and characters differ in number.
void GprsNet()
{
    CGPRSConfigData record("12345678");
    Seed("gprs_net", "defaults", record.Store());
    record.m_Items[GPRS_APN].strText = "Private.APN";
    record.m_Items[GPRS_MODULE_ID].strText = "模块一";
    record.m_Items[GPRS_LINK_MODE].nValue = 4;
    record.m_Items[GPRS_AUTO_EXIT].nValue = 15;
    record.m_SMS.groups[0].name.strText = "Alarm";
    record.m_SMS.groups[0].rowTexts[0].strText = "Pump stopped";
    Seed("gprs_net", "other-apn-sms", record.Store());
}

void EdsFile()
{
    // Writes the two objects of one PDO as EDS sections: the communication parameters, then the
    // mapping. The caller gives only the mapping's index, the COB-ID text and the mapped entries.
    auto pdo = [](unsigned mapIndex, const std::string& cob, const std::vector<std::string>& entries) {
        char comm[16], map[16];
        // Clearing bit 0x200 leads from a mapping object to its communication object: 0x1600
        // becomes 0x1400 and 0x1A01 becomes 0x1801.
        std::snprintf(comm, sizeof comm, "%X", mapIndex & ~0x200u);
        std::snprintf(map, sizeof map, "%X", mapIndex);
        std::string t = std::string("[") + comm + "]\nSubNumber=6\n[" + comm + "sub1]\nDefaultValue=" + cob + "\n[" +
                        comm + "sub2]\nDefaultValue=255\n[" + comm + "sub3]\nDefaultValue=10\n[" + comm +
                        "sub5]\nDefaultValue=100\n";
        // Sub-object 0 holds the number of entries and is itself counted by SubNumber: three
        // entries give SubNumber=4, sub0 with the value 3, and sub1 to sub3.
        t += std::string("[") + map + "]\nSubNumber=" + std::to_string(entries.size() + 1) + "\n[" + map +
             "sub0]\nDefaultValue=" + std::to_string(entries.size()) + "\n";
        // The sub-index is written in decimal, which matches the hexadecimal form of EDS section
        // names only up to 9. The seeds here use three entries at most.
        for (size_t i = 0; i < entries.size(); ++i)
            t += std::string("[") + map + "sub" + std::to_string(i + 1) + "]\nDefaultValue=" + entries[i] + "\n";
        return t;
    };
    const std::string identity = "[FileInfo]\nFileVersion=1\nFileRevision=2\n; an I/O module\n"
                                 "[DeviceInfo]\nVendorNumber=0x1A\nProductNumber=77\n"
                                 "[1000]\nDefaultValue=0x00020191\n";
    // The four PDOs write the COB-ID in different ways: the node id before or after the number,
    // hexadecimal or decimal, and as a sum of three terms, where 384 + 256 makes 640, or 0x280. In
    // 0x80000300 the top bit marks the PDO as not in use.
    Seed("eds_file", "io-module",
         identity + pdo(0x1600, "$NODEID+0x200", {"0x62000108", "0x62000208"}) +
             pdo(0x1601, "0x80000300+$NODEID", {"0x64110110"}) + pdo(0x1A00, "$NODEID+0x180", {"0x60000108"}) +
             pdo(0x1A01, "384+$NODEID+256", {"0x64010110", "0x64010210", "0x64010320"}));
    // CompactSubObj=3 declares three sub-objects without a section for each. The Name and Value
    // sections then list only the exceptions: a name for 2 and a value for 3, where 0x00050064
    // means node 5 and 100 ms.
    Seed("eds_file", "compact-sub-objects",
         identity + "[1016]\nDefaultValue=0\nCompactSubObj=3\n[1016Name]\nNrOfEntries=1\n2=Second consumer\n"
                    "[1016Value]\nNrOfEntries=1\n3=0x00050064\n" +
             pdo(0x1A00, "0", {"0x60000108"}));
}

std::string Drawing(const std::vector<std::pair<int, std::string>>& pairs)
{
    // Puts the pairs inside a minimal DXF file, with a header section that names the format
    // version and then one entities section. Callers pass only the entities' own pairs, since the
    // section marks and the end of file are added here.
    std::string out = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
    for (const auto& [code, value] : pairs)
        out += std::to_string(code) + "\n" + value + "\n";
    return out + "  0\nENDSEC\n  0\nEOF\n";
}

void DxfDrawing()
{
    // The shapes join end to end. The line runs from (0, 0) to (100, 0), the arc around (100, 50)
    // with radius 50 starts there at 270 degrees and ends at (100, 100), which is also a corner of
    // the closed polyline.
    const std::vector<std::pair<int, std::string>> line = {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "100"},
                                                           {21, "0"}};
    const std::vector<std::pair<int, std::string>> arc = {{0, "ARC"}, {10, "100"}, {20, "50"}, {40, "50"},
                                                          {50, "270"}, {51, "90"}};
    // Code 42 is the bulge of the vertex before it, the tangent of a quarter of the arc's angle:
    // 0.5 bends the first side by about 106 degrees.
    const std::vector<std::pair<int, std::string>> polyline = {{0, "LWPOLYLINE"}, {90, "3"}, {70, "1"}, {10, "0"},
                                                               {20, "100"}, {42, "0.5"}, {10, "50"}, {20, "150"},
                                                               {10, "100"}, {20, "100"}};
    std::vector<std::pair<int, std::string>> all = line;
    all.insert(all.end(), arc.begin(), arc.end());
    all.insert(all.end(), polyline.begin(), polyline.end());
    Seed("dxf_drawing", "line-arc-polyline-absolute", Drawing(all), 1);
    Seed("dxf_drawing", "line-arc-polyline-reviewed", Drawing(all), 0x3E);
    // Findings: an arc of radius 0 far out, whose circle from the line's end
    // passes the 32-bit values; polyline flags beyond 32 bits.
    Seed("dxf_drawing", "arc-of-radius-zero-far-out",
         Drawing({{0, "LINE"}, {10, "100"}, {20, "0"}, {11, "0"}, {21, "0"}, {0, "ARC"}, {10, "2000000000"},
                  {20, "2000000000"}, {40, "0"}, {50, "0"}, {51, "90"}}),
         1);
    for (const char* flags : {"1e49", "nan"}) {
        std::vector<std::pair<int, std::string>> bad = polyline;
        // Entry 2 is the {70, "1"} pair, the polyline's flags. This holds only while the name and
        // the vertex count come before it in the list above.
        bad[2].second = flags;
        Seed("dxf_drawing", std::string("polyline-flags-") + flags, Drawing(bad), 1);
    }
}

// Collects all elements of one parsed chart, then makes a second clip of the first alone. If the
// chart doesn't parse, the error is printed and neither seed is written.
void SFCClip()
{
    CSFCData chart;
    std::string error;
    if (!g_fParseSFCGrid("=S0\nT\nS20 . {Motor}\nT\nR>S20\n", *chart.GetSFCMap(), &error)) {
        std::fprintf(stderr, "SFC clip seed: %s\n", error.c_str());
        return;
    }
    CSFCElemList all;
    for (const auto& [key, e] : chart.GetSFCMap()->Elements())
        all.push_back(e);
    Seed("sfc_clip", "chart", g_fWriteSFCClip(all));
    CSFCElemList one;
    // front() needs a list that isn't empty; the chart above has elements once it has parsed. The
    // first element is the first in the map's order.
    one.push_back(all.front());
    Seed("sfc_clip", "one-step", g_fWriteSFCClip(one));
}

// A 16 x 16 picture of one bit per pixel: a frame with a diagonal.
std::string Bitmap(bool topDown, bool darkFirst)
{
    platform::CByteWriter w;
    w.PutBytes("BM");
    // The file size: 14 bytes of file header, 40 of picture header and 8 for two colours make 62,
    // where the dots begin; 16 rows of 4 bytes add 64, for 126 in all.
    w.PutU32(62 + 64);
    w.PutU32(0);
    w.PutU32(62);
    w.PutU32(40);
    w.PutU32(16);
    // In a BMP a negative height means that the first row stored is the top one, while a positive
    // height stores the bottom row first.
    w.PutU32(topDown ? static_cast<uint32_t>(-16) : 16u);
    w.PutU16(1);
    w.PutU16(1);
    w.PutU32(0);
    w.PutU32(64);
    w.PutU32(2835);
    w.PutU32(2835);
    w.PutU32(2);
    w.PutU32(2);
    const uint32_t black = 0, white = 0xFFFFFF;
    // The first colour belongs to bit value 0 and the second to 1. With darkFirst the set bits of
    // the frame are therefore white on black; without it the same bits show black on white.
    w.PutU32(darkFirst ? black : white);
    w.PutU32(darkFirst ? white : black);
    for (int row = 0; row < 16; ++row) {
        // The first and last rows are full. The others set both edges and one dot of the diagonal:
        // row 3 gives 0x8001 | 0x1000 = 0x9001.
        const uint16_t bits = row == 0 || row == 15 ? 0xFFFF : static_cast<uint16_t>(0x8001 | (0x8000 >> row));
        // Written byte by byte, high half first, because the leftmost dot is the top bit of a
        // row's first byte. PutU16 stores the low byte first and would swap the two halves of the
        // row.
        w.PutU8(static_cast<uint8_t>(bits >> 8));
        w.PutU8(static_cast<uint8_t>(bits));
        // BMP rows are padded to a multiple of four bytes, so two zero bytes follow the two bytes
        // of dots.
        w.PutU16(0);
    }
    return w.Take();
}

// Bit 0 of the chooser selects the picture and bit 1 the M bit: 0 loads picture 1, 3 loads picture
// 2 with switching, and 1 loads picture 2 without it, the case in which the harness expects OK to
// refuse the box.
void LcdPicture()
{
    Seed("lcd_picture", "bottom-up", Bitmap(false, true), 0);
    Seed("lcd_picture", "top-down-second", Bitmap(true, true), 3);
    Seed("lcd_picture", "light-first", Bitmap(false, false), 1);
}

// One answer of a scripted PLC: kind, length, bytes.
std::string Answer(uint8_t kind, const std::string& bytes)
{
    // The length has one byte, so an answer may hold at most 255 bytes; a longer one would get a
    // length that doesn't match. The longest used here has 61.
    return std::string(1, static_cast<char>(kind)) + std::string(1, static_cast<char>(bytes.size())) + bytes;
}

// Writes each command from 0 to 25 once with a script of frames and once for each of the four
// Modbus forms, 26 * 5 = 130 seeds, and then two more with special replies.
void CommandReplies()
{
    std::string words;
    // Sixty bytes that rise in steps of 7 and wrap at 256: they start 1, 8, 15, and the last, 59 *
    // 7 + 1 = 414, becomes 158. Mostly differing neighbours make a shifted or swapped read show.
    for (int i = 0; i < 60; ++i)
        words += static_cast<char>(i * 7 + 1);
    // Seven 16-bit values, high byte first, such as 0x07E8 for 2024. The length 14 is needed
    // because of the zero bytes between them.
    const std::string clock("\x07\xE8\x00\x05\x00\x06\x00\x07\x00\x08\x00\x09\x00\x01", 14);
    // Watch and element records: one word and one bit.
    CSoftAddrMap map;
    map.AddElem({"D100", "5", softaddr::kWord, 0, 0, 0});
    map.AddElem({"M3", "ON", softaddr::kBool, 0, 0, 0});
    std::vector<uint8_t> records;
    CProtocolBase::BuildElemList(map, true, records);
    const std::string elements = Text(records);
    for (int command = 0; command < 26; ++command) {
        for (int protocol = 0; protocol < 2; ++protocol) {
            // The script begins with two bytes, the command and the protocol. They are part of the
            // content here, so Seed is called without a chooser.
            const std::string head{static_cast<char>(command), static_cast<char>(protocol)};
            const std::string name = "command-" + std::to_string(command);
            if (protocol == 0) {
                // Commands whose replies have a form of their own get a matching payload; the rest
                // get the general bytes. A command added with a special reply needs its case here,
                // or its seed carries only those.
                const std::string payload = command == 0 ? std::string(1, '\x01')
                                          : command == 3 ? clock
                                          : command == 17 || command == 21 || command == 22 ? elements
                                                                                            : words;
                // The second answer is the same payload cut to 9 bytes, and the third has no bytes
                // at all. substr accepts a shorter payload, so command 0 simply repeats its single
                // byte.
                Seed("command_replies", name + "-frames",
                     head + Answer(0, payload) + Answer(0, payload.substr(0, 9)) + Answer(2, ""));
                continue;
            }
            // Each form of Modbus reply: a private request's (the sub-command echoed,
            // then the record), the pieces of a long read (sub-code and sequence
            // echoed, the last piece numbered 254), a long write's, the registers'.
            const std::string last = std::string("\xFE", 1) + words;
            const struct {
                const char* form;
                std::string script;
            } forms[] = {
                {"private", Answer(4, words) + Answer(4, words)},
                {"long-read", Answer(8, words) + Answer(4, last) + Answer(4, last)},
                {"long-write", Answer(8, "") + Answer(8, "")},
                {"registers", Answer(0, std::string(1, '\x10') + words.substr(0, 16)) + Answer(12, "\x08")},
            };
            for (const auto& f : forms)
                Seed("command_replies", name + "-modbus-" + f.form, head + f.script);
        }
    }
    // A reply that is no frame at all, and one the PLC refuses.
    Seed("command_replies", "raw-bytes", std::string("\x01\x00", 2) + Answer(3, "\x01\x05\x74\xFF\x00"));
    // 0x0D is command 13 and the zero selects frames. The kind combines the bits 2 and 8, and the
    // answer has no data.
    Seed("command_replies", "refused", std::string("\x0D\x00", 2) + Answer(2 | 8, ""));
}

void ModemReplies()
{
    // One step of the script: whether the line has a carrier, the number of bytes, and the bytes.
    // An empty text is a step in which nothing arrives. The length has one byte, so a step may
    // hold at most 255.
    auto step = [](bool carrier, const std::string& words) {
        return std::string(1, static_cast<char>(carrier)) + std::string(1, static_cast<char>(words.size())) + words;
    };
    // Echo, silence and result come in separate steps, so the reader has to keep waiting after the
    // first text that holds no result.
    Seed("modem_replies", "dial-connect", step(false, "ATDT0123456789\r\n") + step(false, "") +
                                              step(false, "\r\nCONNECT 9600\r\n"), 0);
    Seed("modem_replies", "dial-no-dialtone", step(false, "\r\nNO DIALTONE\r\n"), 4);
    Seed("modem_replies", "dial-carrier", step(false, "") + step(true, ""), 0);
    Seed("modem_replies", "line-ok", step(false, "AT&F\r\r\nOK\r\n"), 1);
    // "OK" is split between two steps, so it is found only when the pieces are joined before the
    // search.
    Seed("modem_replies", "line-ok-in-pieces", step(false, "ATS0=1\r\r\nO") + step(false, "K\r\n"), 2);
    Seed("modem_replies", "hang-up-escape", step(true, "") + step(true, "\r\nOK\r\n") + step(false, ""), 3 | 8);
}

void SimSocket()
{
    // Frames on the wire, in pieces: information, run, state, a NAK, stop, noise.
    auto wire = [](uint8_t command, uint8_t seq, const std::string& data) {
        // Builds a complete frame with its check sum from command, sequence number and data. The
        // requests below carry no data and all use the sequence number 255.
        structFrame frame;
        g_fBuildFrame(data.size(), command, seq, reinterpret_cast<const uint8_t*>(data.data()), frame);
        return Text(CProCPP::SerializeFrame(frame));
    };
    // Puts a length byte in front, so the harness can tell where one delivery from the socket
    // ends. A piece may therefore hold at most 255 bytes.
    auto piece = [](const std::string& bytes) {
        return std::string(1, static_cast<char>(bytes.size())) + bytes;
    };
    const std::string info = wire(0x74, 255, ""), run = wire(0x54, 255, ""), state = wire(0x5A, 255, "");
    const std::string ack = wire(frame::kACK, 255, ""), nak = wire(frame::kNAK, 255, ""), stop = wire(0x55, 255, "");
    // The run request and an ACK share one piece, so two frames arrive together and the second has
    // to be kept for the next step.
    Seed("sim_socket", "requests", piece(info) + piece(ack) + piece(run + ack) + piece(state) + piece(nak) +
                                       piece(ack) + piece(stop) + piece(ack));
    // A frame cut into pieces, a frame with a bad check sum, bytes that begin no frame.
    std::string bad = state;
    // The byte is changed after the frame was serialized, so the check sum in it still belongs to
    // the old content. The frame needs at least five bytes for this index.
    bad[4] ^= 0x55;
    Seed("sim_socket", "pieces-and-noise",
         piece(info.substr(0, 3)) + piece(info.substr(3)) + piece(bad) + piece("\x02\x03garbage\x04") + piece(ack));
}


void PluginVersion()
{
    // The smallest 64-bit ELF image with a version record: the header, the
    // record, the section names, and the section table (none, the record, the names).
    std::string record;
    for (const char* entry :
         {"040904B0\\CompanyName=Halvex", "040904B0\\Comments=Instruction Guide", "040904B0\\InternalName=FUZZ"}) {
        record += entry;
        record += '\0';
    }
    // Each entry ends with a zero byte and this further one closes the list, so the record ends
    // with two zeros in a row.
    record += '\0';
    // The section table refers to these names by offset: 1 for the version section and 16 for the
    // name table, since 1 + 14 + 1 = 16. Changing the first name moves the second, and both the
    // offset and the length 26 have to follow.
    const std::string names("\0tarvik_version\0.shstrtab\0", 26);
    // The record starts right behind the 64-byte header, and the section table is rounded up to a
    // multiple of 8. With a record of 92 bytes the names start at 156 and end at 182, so the table
    // starts at 184.
    const uint64_t recordAt = 64, namesAt = recordAt + record.size(), tableAt = (namesAt + names.size() + 7) / 8 * 8;
    platform::CByteWriter w;
    // The literal is split after \x7f because a hexadecimal escape takes in all hexadecimal digits
    // that follow, and the E of ELF is one. The next bytes select 64-bit, low byte first, which is
    // also the order of the numbers written below.
    w.PutBytes(std::string_view("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0", 16));
    w.PutU16(3);
    w.PutU16(62);
    w.PutU32(1);
    w.PutU64(0);
    w.PutU64(0);
    w.PutU64(tableAt);
    w.PutU32(0);
    w.PutU16(64);
    w.PutU16(0);
    w.PutU16(0);
    w.PutU16(64);
    // Three sections, the last of which, index 2, holds the names. Both numbers must agree with
    // the calls of section at the end.
    w.PutU16(3);
    w.PutU16(2);
    w.PutBytes(record);
    w.PutBytes(names);
    // Fills the gap up to the rounded start of the table, two bytes with the present names and
    // record. Without it the table would begin before the offset given in the header.
    w.PutBytes(std::string(tableAt - namesAt - names.size(), '\0'));
    // Writes one 64-byte entry of the section table, the entry size the header announces. The
    // entry of type 0, which an ELF table must begin with, gets no flags; the others are marked as
    // loaded.
    auto section = [&](uint32_t name, uint32_t type, uint64_t offset, uint64_t size) {
        w.PutU32(name);
        w.PutU32(type);
        w.PutU64(type ? 2 : 0);
        w.PutU64(0);
        w.PutU64(offset);
        w.PutU64(size);
        w.PutU32(0);
        w.PutU32(0);
        w.PutU64(1);
        w.PutU64(0);
    };
    section(0, 0, 0, 0);
    section(1, 1, recordAt, record.size());
    section(16, 3, namesAt, names.size());
    Seed("plugin_version", "small-image", w.Take());
}

// Stores number, text and binary values under several keys, so the seed shows each form of a value
// in the file. The text with quotation marks and characters outside ASCII needs care in writing
// and reading.
void RegistryFile()
{
    const std::string path = g_strRoot + "/registry.tmp";
    {
        // The inner block ends the registry's life before the file is read, so anything it writes
        // only when destroyed is already in the file.
        platform::CRegistry registry(path);
        registry.SetDWORD("Software\\Halvex\\Tarvik\\Settings", "bShowSymbol", 1);
        registry.SetQWORD("Software\\Halvex\\Tarvik\\Settings", "LastRun", 0x0123456789ABCDEFull);
        registry.SetString("Software\\Halvex\\Tarvik\\Recent File List", "File1", "/home/user/项目/Demo \"1\".tvp");
        registry.SetBinary("Software\\Halvex\\Tarvik\\Toolbars", "Layout", std::string("\x00\x01\xFE\xFF", 4));
        registry.SetString("Software\\Halvex\\Tarvik\\GPRS", "DefaultPassword", "12345678");
    }
    std::string bytes;
    if (platform::g_fReadWholeFile(path, bytes))
        Seed("registry_file", "settings", bytes);
    std::remove(path.c_str());
}

void PosSubroutine()
{
    // A line, a clockwise and a counterclockwise move with the registers they read set beforehand.
    // -1 and 65535 are the same 16 bits, written once signed and once unsigned, and a comment
    // follows one operand.
    Seed("pos_subroutine", "line-and-arcs",
         "LD SM0\nLD M5\nMOV 1 D102\nMOV 21 D103\nMOV 0 D104\nMOV 500 D105\nMOV 0 D106\nMOV 5000 D107\n"
         "MOV 0 D108\nMOV 100 D109\nMOV 0 D110\nMOV 1000 D111\nMOV 0 D112\nMOV 0 D113\nLIN Y0 Y1 Y2 Y3\n"
         "MOV 0 D120\nMOV 0 D121\nMOV 0 D122\nMOV 500 D123\nMOV -1 D124\nMOV 65535 D125 // a comment\n"
         "CW Y0 Y1 Y2 Y3\nMOV 1 D130\nMOV 2 D131\nCCW Y4 Y5 Y6 Y7\nFEND\n");
    // A finding: a start register beyond the range overflowed the reader's arithmetic.
    Seed("pos_subroutine", "start-register-beyond-the-range", "MOV 0 D-99999999999999999999\nLD M99999999999\n");
}

void LcdLattice()
{
    // The dots' sizes must fit the library's width: 8 x 16 dots take 16 bytes and 16 x 16 take 32.
    // The chooser's lowest bit makes the harness open the file with the same width, 8 for 0 and 16
    // for 1.
    std::map<uint16_t, CLCDLatticeLib::Dots> characters, words;
    for (uint16_t code : {0x20, 0x30, 0x41, 0x7A})
        characters[code] = CLCDLatticeLib::Dots(16, static_cast<uint8_t>(code));
    // The key has the two bytes swapped, 0xA1B0 becoming 0xB0A1, because the harness takes the
    // first byte of a text as the low half of the code.
    for (uint16_t code : {0xA1B0, 0xC4D6})
        words[static_cast<uint16_t>(code >> 8 | (code & 0xFF) << 8)] = CLCDLatticeLib::Dots(32, 0x5A);
    Seed("lcd_lattice", "characters", CLCDLatticeLib::MakeLibFile(8, characters), 0);
    Seed("lcd_lattice", "words", CLCDLatticeLib::MakeLibFile(16, words), 1);
}

void ProjectLock()
{
    // The first seed comes from the program's own writer. The second is written as text, to hold
    // values this structure isn't filled with here: its pid 4294967297 is 2^32 + 1, which would
    // turn into 1 if cut to 32 bits.
    structProjectHolder holder;
    holder.strUser = "anna";
    holder.strHost = "bench-3";
    holder.nProcess = 4711;
    holder.strSince = "2024-05-01 08:00:00";
    Seed("project_lock", "written-by-an-ide", CProjectLock::HolderText(holder));
    // Another user's file: a C1 control and the right-to-left override in
    // what is shown, and a process number above any a process here can have.
    Seed("project_lock", "hidden-characters-and-a-process-out-of-range",
         "user=\xe2\x80\xae" "anna\xc2\x85\nhost=bench\xe2\x81\xa6-3\npid=4294967297\nsince=2024-05-01\xc2\x9b 08:00\n");
}

void HelpIndex()
{
    // A small index as the help's build writes it, and the same records out of order.
    CHelpCatalogue catalogue;
    std::string error;
    // The number is the page's level in the contents. A page belongs under the nearest earlier
    // page of a lower level, so the two instruction pages of level 2 come under the group of level
    // 1, and the order of these calls matters.
    catalogue.AddPage("index.html", "Tarvik 帮助", 0, error);
    catalogue.AddPage("instructions.html", "指令", 0, error);
    catalogue.AddPage("group-1.html", "基本指令", 1, error);
    catalogue.AddPage("LD20.html", "LD>=　比较触点", 2, error);
    catalogue.AddPage("MOV.html", "MOV　字传送", 2, error);
    catalogue.AddPage("run-errors.html", "运行错误代码", 0, error);
    catalogue.AddKeyword("MOV", "MOV.html", error);
    catalogue.AddKeyword("LD>=", "LD20.html", error);
    catalogue.AddKeyword("基本指令", "group-1.html", error);
    catalogue.AddKeyword("运行错误", "run-errors.html", error);
    catalogue.AddContext(0x20080, "index.html", error);
    catalogue.AddContext(0x200CF, "MOV.html", error);
    const std::string text = catalogue.Serialize();
    Seed("help_index", "index", text);
    std::vector<std::string> lines;
    // Splits the text at line feeds. The last line may have none, and then the break is needed:
    // end + 1 would wrap round to 0 and the loop would start over.
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
    }
    // The pages in their order (the contents need it), keywords and contexts reversed.
    std::string scattered = lines.front() + "\n";
    // Starts at 1 because the first line is already in place at the top. rfind with position 0
    // looks only at the start of the line, so it tests for the page mark.
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].rfind("P\t", 0) == 0) scattered += lines[i] + "\n";
    // The index is compared before it is lowered, so the body runs from the last line down to 1
    // and leaves out the first: with four lines it takes 3, 2 and 1.
    for (size_t i = lines.size(); i-- > 1;)
        if (!lines[i].empty() && lines[i].rfind("P\t", 0) != 0) scattered += lines[i] + "\n";
    Seed("help_index", "scattered", scattered);
}

} // namespace

// Returns 2 for a wrong call and 0 otherwise, also when single seeds couldn't be written; those
// show only on stderr.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds <corpus folder>\n");
        return 2;
    }
    // Must come before the builders, since they all write below this folder. Among themselves they
    // share no other state, so their order is free and a new one can be added anywhere in the
    // list.
    g_strRoot = argv[1];
    DataObjects();
    ImageTables();
    DefinitionXml();
    CommReplies();
    Simulator();
    ILLines();
    DBPaste();
    ForeignProgram();
    ElemValueFile();
    LadderClip();
    CanPorts();
    CommModules();
    ProjectFile();
    ProgramLibrary();
    GprsNet();
    EdsFile();
    DxfDrawing();
    SFCClip();
    LcdPicture();
    CommandReplies();
    ModemReplies();
    SimSocket();
    PluginVersion();
    RegistryFile();
    PosSubroutine();
    LcdLattice();
    ProjectLock();
    HelpIndex();
    return 0;
}

/*
 * Turns an uploaded program image into named units of IL lines and writes them out as project
 * files. Read must come first: it loads the program-unit table before the program, because the
 * program stream gives only a kind and a number for a subroutine or interrupt, and NameUnit looks
 * up the rest in m_POUTable. The decoded units, the format word and the raw table images stay in
 * members until Write stores them. RemoveUploadedTables belongs after a successful Write. Each
 * failure on the way goes through Refuse, which keeps the file and the reason for the caller.
 */
#include "compiler/UploadProgram.h"

#include "compiler/UCodeDecoder.h"
#include "compiler/UCodeStream.h"
#include "defs/InstructionTable.h"
#include "model/FileHelpers.h"
#include "model/ILData.h"
#include "model/PLCFile.h"
#include "model/StringTable.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"

#include <set>

namespace {

// Texts of the host program's string table.
constexpr unsigned k_nTextUcdFile = 62215;
constexpr unsigned k_nTextPouFile = 62282;
constexpr unsigned k_nTextGvtFile = 62284;
constexpr unsigned k_nTextGlobalTable = 62181;
constexpr unsigned k_nTextInverterTable = 62803;
constexpr unsigned k_nTextMain = 62178;

// Head byte of the program file: a 4-byte length field once the PLC can
// hold more steps than a 16-bit length can describe.
constexpr unsigned k_nLargeProgramSteps = 0xFFFF;

std::string FileIn(const std::string& folder, unsigned nameId)
{
    return platform::g_fJoinPath(folder, g_fLoadString(nameId));
}

// Commands the compiler writes itself: the IL of a unit never shows them.
bool IsFrameCommand(const std::string& name)
{
    for (const char* frame : {"SBR", "INTR", "FEND", "SRET", "IRET", "END"})
        if (name == frame)
            return true;
    return false;
}

// Bytes outside A to Z stay as they are, so the bytes of a multi-byte character are not altered.
std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

// The lexer is kept as a plain pointer and handed to the decoder, so it must outlive every
// decoding call.
CUploadProgram::CUploadProgram(IInstLexer* definition, bool bigEndian, unsigned ucdCapability, int withParams)
    : m_pDefinition(definition), m_bBigEndian(bigEndian), m_nUcdCapability(ucdCapability), m_nWithParams(withParams)
{
}

// Returns false so that a caller can store the reason and leave in one statement. A later call
// replaces the earlier file and reason.
bool CUploadProgram::Refuse(const std::string& file, const std::string& why)
{
    m_strFailedFile = file;
    m_strFailure = why;
    return false;
}

bool CUploadProgram::Read(const std::string& uploadFolder)
{
    // Global variables: an upload may come without them.
    const std::string gvtPath = FileIn(uploadFolder, k_nTextGvtFile);
    // Reset first, so a second Read without a variable table does not make Write store the table
    // of the previous one.
    m_bHasGVT = false;
    if (platform::g_fReadWholeFile(gvtPath, m_strGVTImage)) {
        std::string why;
        if (!m_GVTTable.LoadVKRBytes(m_strGVTImage, &m_LinkedData, &why))
            return Refuse(g_fLoadString(k_nTextGvtFile), why);
        m_bHasGVT = true;
    }

    const std::string pouName = g_fLoadString(k_nTextPouFile);
    if (!platform::g_fReadWholeFile(FileIn(uploadFolder, k_nTextPouFile), m_strPOUImage))
        return Refuse(pouName, "the file cannot be read");
    std::string why;
    if (!m_POUTable.LoadVKRPOU(m_strPOUImage, m_nWithParams, &why))
        return Refuse(pouName, why);
    // Unit names become file names in the project: none may leave its
    // folder, and two may not fall on one file.
    std::set<std::string> names;
    for (const structPOUItem& item : m_POUTable.Items()) {
        if (!g_fIsSafeUnitName(item.strName))
            return Refuse(pouName, "the unit name \"" + item.strName + "\" cannot name a file");
        // Compared in lower case because a file system may ignore case: "Pump" and "PUMP" both
        // become "pump", the second insert fails and the upload is refused.
        if (!names.insert(LowerAscii(item.strName)).second)
            return Refuse(pouName, "the unit name \"" + item.strName + "\" is given twice");
    }

    std::string image;
    if (!platform::g_fReadWholeFile(FileIn(uploadFolder, k_nTextUcdFile), image))
        return Refuse(g_fLoadString(k_nTextUcdFile), "the file cannot be read");
    return DecodeProgram(image);
}

// Fills in number, kind, name and lock from the table entry, and for a subroutine its parameters
// too. The table must already be loaded. On failure the reason is already stored through Refuse.
bool CUploadProgram::NameUnit(structUploadedUnit& unit, const std::string& heading, unsigned number)
{
    unit.nNumber = static_cast<int>(number);
    const structPOUItem* entry = nullptr;
    if (heading == "INTR") {
        unit.nKind = 2;
        entry = m_POUTable.FindInterrupt(static_cast<int>(number));
    } else if (heading == "SBR") {
        unit.nKind = 1;
        entry = m_POUTable.FindSubroutine(static_cast<int>(number));
    } else {
        return Refuse(g_fLoadString(k_nTextUcdFile), "a program unit begins with " + heading);
    }
    if (!entry)
        return Refuse(g_fLoadString(k_nTextUcdFile),
                      heading + " " + std::to_string(number) + " is missing from the program-unit table");
    unit.strName = entry->strName;
    unit.lock = entry->lock;
    if (unit.nKind == 1)
        CPOUTable::RenewLVTFormPOU(*entry, unit.locals);
    return true;
}

bool CUploadProgram::DecodeProgram(const std::string& image)
{
    m_lstUnit.clear();
    const std::string ucdName = g_fLoadString(k_nTextUcdFile);
    // The width must match the one the image was built with, or the length is misread: a capacity
    // of 65535 gives 2 bytes, 65536 gives 4.
    const int headByte = m_nUcdCapability > k_nLargeProgramSteps ? 4 : 2;
    CPLCFile head;
    if (!head.ReadVKRFileHead(image, PLCFILE_PROGRAM, headByte))
        return Refuse(ucdName, "the file head, length or check sum is not that of a program of this model");
    // Kept beyond decoding, since Write needs it to decide whether a locked unit is stored
    // encrypted.
    m_wFormat = head.m_wFormat;
    CUCodeStream stream(m_bBigEndian);
    // Only the data between head and tail reaches the stream, so the count of bytes left can later
    // prove that nothing follows the end word.
    stream.SetData(image.substr(CPLCFile::k_nHeadSize, head.GetDataLen()));
    if (m_wFormat == CPLCFile::k_wFormatSecond) {
        // Reading the word also moves the stream on to the first command, where the decoder has to
        // start.
        uint16_t leading = 1;
        if (!stream.ReadWord(leading) || leading != 0)
            return Refuse(ucdName, "the program does not begin with its zero word");
    } else if (m_wFormat != CPLCFile::k_wFormatPlain) {
        return Refuse(ucdName, "the head gives an unknown format");
    }

    CUCodeDecoder decoder(stream, m_pDefinition);
    decoder.SetPOUTable(&m_POUTable);
    std::list<structCommand*> commands;
    // Frees the commands read so far and drops the units already decoded, so a failed image leaves
    // no partial program for Write.
    auto fail = [&](const std::string& why) {
        CUCodeDecoder::FreeCommands(commands);
        m_lstUnit.clear();
        return Refuse(ucdName, why);
    };
    // Formats the commands into the unit's lines and then frees them, which leaves the list empty
    // for the next ReadCommands.
    auto takeLines = [&](structUploadedUnit& unit) {
        for (const structCommand* command : commands)
            if (!IsFrameCommand(command->strName))
                unit.lstLine.push_back(CUCodeDecoder::FormatLine(*command));
        CUCodeDecoder::FreeCommands(commands);
    };

    // The main program: everything up to FEND (or the end word).
    structUploadedUnit main;
    main.strName = g_fLoadString(k_nTextMain);
    // The first main entry supplies name and lock. Without one, the name from the string table
    // stays and the unit has no lock.
    for (const structPOUItem& item : m_POUTable.Items()) {
        if (item.nProgKind == 0) {
            main.strName = item.strName;
            main.lock = item.lock;
            break;
        }
    }
    int result = decoder.ReadCommands(commands);
    if (result == CUCodeDecoder::READ_FAILED)
        return fail(decoder.GetFailure());
    takeLines(main);
    m_lstUnit.push_back(std::move(main));

    // Then each subroutine and interrupt program, heading first.
    while (result == CUCodeDecoder::READ_UNIT_END) {
        result = decoder.ReadCommands(commands);
        if (result == CUCodeDecoder::READ_FAILED)
            return fail(decoder.GetFailure());
        // An empty list is accepted only together with READ_END; with any other result the check
        // behind the loop refuses the program.
        if (commands.empty())
            break; // the end word behind the last unit
        const structCommand* heading = commands.front();
        const auto number = heading->mapOperand.find(0);
        const bool ends = result == CUCodeDecoder::READ_UNIT_END;
        const std::string& last = commands.back()->strName;
        // The unit number is operand 0 of the heading. A unit that opens with SBR and closes with
        // IRET is refused here, while an unknown heading gets through to NameUnit, which refuses
        // it.
        if (!ends || number == heading->mapOperand.end() ||
            (heading->strName == "SBR" && last != "SRET") || (heading->strName == "INTR" && last != "IRET"))
            return fail("a program unit does not end as its heading demands");
        structUploadedUnit unit;
        if (!NameUnit(unit, heading->strName, number->second->nValue)) {
            // Cleans up by hand instead of calling fail, which would overwrite the more exact
            // reason NameUnit has stored.
            CUCodeDecoder::FreeCommands(commands);
            m_lstUnit.clear();
            return false;
        }
        // Two headings with the same kind and number find the same table entry and so the same
        // name; their IL files would overwrite each other.
        for (const structUploadedUnit& earlier : m_lstUnit)
            if (earlier.strName == unit.strName)
                return fail("the program unit " + unit.strName + " is given twice");
        // Must come after the last use of heading, number and last, which all point into the
        // commands freed here.
        takeLines(unit);
        m_lstUnit.push_back(std::move(unit));
    }
    if (result != CUCodeDecoder::READ_END)
        return fail("the program ends without its end word");
    if (stream.GetBytesLeft() != 0)
        return fail("bytes follow the end word");
    return true;
}

// Stores the IL files first, then the variable tables if there are any, and the program-unit table
// image last. Each finished file is noted, so that a later failure can remove it.
bool CUploadProgram::Write(const std::string& tempFolder, const std::string& releaseFolder)
{
    std::vector<std::string> written;
    auto undo = [&](const std::string& path) {
        for (const std::string& file : written)
            g_fSafeDelFile(file);
        return Refuse(path, "the file cannot be written");
    };
    for (const structUploadedUnit& unit : m_lstUnit) {
        CILData data;
        if (unit.nKind == 0)
            data.SetAddressWay(0, nullptr, false);
        for (const std::string& line : unit.lstLine)
            data.AddNewLine(line);
        // Empty for the main program and for interrupts, as NameUnit fills the parameters of
        // subroutines only.
        data.GetLVTList() = unit.locals;
        const std::string path = platform::g_fJoinPath(tempFolder, unit.strName + ".il");
        bool ok = false;
        if (m_wFormat == CPLCFile::k_wFormatSecond && unit.lock) {
            // An encrypted unit comes back under its own lock; its plain
            // text never reaches the disk.
            std::string cipher;
            // When encryption fails, the write is skipped and ok stays false, so the undo below
            // runs.
            ok = CCrypter::EncryptBytes(data.SaveToBytes(), *unit.lock, g_fGetProgramCipherParameter(), cipher) &&
                 platform::g_fWriteFileAtomic(path, cipher);
        } else {
            ok = data.SaveFile(path) != 0;
        }
        if (!ok)
            return undo(path);
        written.push_back(path);
    }
    if (m_bHasGVT) {
        const std::string table = FileIn(tempFolder, k_nTextGlobalTable);
        const std::string inverters = FileIn(tempFolder, k_nTextInverterTable);
        const std::string image = FileIn(releaseFolder, k_nTextGvtFile);
        if (!m_GVTTable.SaveFile(table))
            return undo(table);
        written.push_back(table);
        if (!m_LinkedData.SaveFile(inverters))
            return undo(inverters);
        written.push_back(inverters);
        // The image goes out with the bytes that were read, not rebuilt from the decoded table.
        if (!platform::g_fWriteFileAtomic(image, m_strGVTImage))
            return undo(image);
        written.push_back(image);
    }
    const std::string pouImage = FileIn(releaseFolder, k_nTextPouFile);
    // Nothing after this can fail, so the path need not be added to the undo list.
    if (!platform::g_fWriteFileAtomic(pouImage, m_strPOUImage))
        return undo(pouImage);
    return true;
}

// Call only after Write has stored the copies. The program file itself is left in the upload
// folder.
void CUploadProgram::RemoveUploadedTables(const std::string& uploadFolder) const
{
    if (m_bHasGVT)
        g_fSafeDelFile(FileIn(uploadFolder, k_nTextGvtFile));
    g_fSafeDelFile(FileIn(uploadFolder, k_nTextPouFile));
}

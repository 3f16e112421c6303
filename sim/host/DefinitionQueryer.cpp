/*
 * Answers the host's questions about one PLC model from the definitions in its library. Load finds
 * the library, reads what it needs through the hardware lexer into locals, releases the lexer and
 * only then fills the members. The queries work from those stored values and do not open the
 * library again. They go through Names, which refuses until a Load has succeeded and for a series
 * other than the loaded one. Zero, -1 or an empty string marks a value the definition did not
 * supply, and the matching query then returns false.
 */
#include "sim/host/DefinitionQueryer.h"

#include "defs/LexerCreater.h"
#include "defs/ModelFacts.h"
#include "model/ModCharacter.h"
#include "platform/PathUtil.h"
#include "platform/TextCodec.h"

#include <cctype>

namespace sim {

namespace {

// The soft-element areas a hardware definition may describe.
constexpr const char* k_areas[] = {"X", "Y", "M", "LM", "SM", "S", "T", "C", "D", "DD", "Z", "V", "SD"};

void Fail(std::string* why, std::string text)
{
    if (why)
        *why = std::move(text);
}

// One record of the factory system block: 16-bit words in hexadecimal,
// separated by blanks, appended most significant byte first. False for any
// other text.
bool AppendRecordWords(const std::string& text, std::string& out)
{
    // Each word gives two bytes whatever its number of digits: "1A 0203" appends 00 1A 02 03. On
    // failure the words already read stay in out, so the caller has to discard it.
    size_t at = 0;
    size_t words = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n') {
            ++at;
            continue;
        }
        unsigned value = 0;
        size_t digits = 0;
        for (; at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at])); ++at, ++digits)
            value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(text[at]))
                                                           ? text[at] - '0'
                                                           : (std::toupper(static_cast<unsigned char>(text[at])) - 'A' + 10));
        // No digits means a character that is neither blank nor hexadecimal; returning here also
        // keeps the loop from standing still on it. The limit of four digits keeps a word within
        // 16 bits.
        if (digits == 0 || digits > 4)
            return false;
        out.push_back(static_cast<char>(value >> 8));
        out.push_back(static_cast<char>(value & 0xFF));
        ++words;
    }
    // A text of blanks alone is refused too.
    return words > 0;
}

} // namespace

bool CDefinitionQueryer::Load(const std::string& folder, const std::string& model, std::string* why)
{
    // Cleared first, so that any failure below leaves the queries refusing instead of answering
    // for the previous model.
    m_bLoaded = false;
    m_ranges.clear();
    m_strSysRecords.clear();
    m_nTimedInterruptBase = -1;
    if (model.empty()) {
        Fail(why, "no model named");
        return false;
    }
    ILexerCreater creater;
    PLCLibList libraries;
    creater.SupportedQuery(folder, libraries);
    const structPLCLib* found = nullptr;
    for (const structPLCLib& library : libraries) {
        // File names are compared across the whole list before any module name is, so a library
        // whose file is named after the model wins over an earlier one that matches by module
        // name.
        const std::string stem = platform::g_fReplaceExtension(platform::g_fFileNameOf(library.strLibraryPath), "");
        if (platform::g_fEqualsNoCase(stem, model)) {
            found = &library;
            break;
        }
    }
    for (const structPLCLib& library : libraries) {
        if (found)
            break;
        if (platform::g_fEqualsNoCase(library.strModuleName, model))
            found = &library;
    }
    if (!found) {
        Fail(why, "no model library of \"" + model + "\" in " + (folder.empty() ? std::string("\"\"") : folder));
        return false;
    }
    IHWLexer* hardware = nullptr;
    IInstLexer* instructions = nullptr;
    if (!creater.CreateVKRLexer(found->strLibraryPath, hardware, instructions)) {
        Fail(why, "the definitions of " + found->strLibraryPath + " cannot be read: " + creater.LastError());
        return false;
    }
    // Only the hardware definition is needed. From here on each return has to release the hardware
    // lexer first.
    instructions->ReleaseLexer();
    std::map<std::string, uint32_t> ranges;
    for (const char* area : k_areas) {
        unsigned start = 0, end = 0, numberSystem = 0;
        if (!hardware->GetAddressLimitByName(area, 10, start, end, numberSystem))
            continue;
        // Both limits travel as 16-bit numbers; an area beyond them, or one
        // that ends before it starts, is left out (the engine keeps it empty).
        if (start > 0xFFFF || end > 0xFFFF || start > end)
            continue;
        // The end goes in the high half and the start in the low half: an area 0..511 is stored as
        // 0x01FF0000.
        ranges[area] = (end << 16) | start;
    }
    unsigned capacities[k_nVkrCapabilityCount] = {};
    // 0 stands for an unknown capacity, which GetProgramCapacity refuses to report.
    const uint32_t programCapacity = hardware->GetVkrCapability(capacities) ? capacities[k_nUcdCapability] : 0;
    // The factory system block, record by record, when the definition states it.
    std::string records;
    // Records are numbered from 1, and the first missing number ends the list. If there is none at
    // all, records stays empty and Load still goes on.
    for (int i = 1;; ++i) {
        std::string text;
        if (!hardware->GetNodeTextByName(("//HARDWAREDEF/SysBlockDefault/Record[" + std::to_string(i) + "]").c_str(), text))
            break;
        if (!AppendRecordWords(text, records)) {
            hardware->ReleaseLexer();
            Fail(why, "record " + std::to_string(i) + " of the factory system block of " + found->strLibraryPath +
                          " is not a list of hexadecimal words");
            return false;
        }
    }
    // The series, the image format and the numbering of the timed interrupts.
    int seriesCode = 0;
    if (!defs::g_fReadSeriesCode(*hardware, seriesCode))
        seriesCode = 0;
    structModCharacter features{};
    hardware->GetModCharacter(&features);
    int timedBase = -1;
    std::string timedText;
    // Accepting only one to three digits keeps std::stoi from throwing. Anything else leaves -1,
    // which means that no base is stated.
    if (hardware->GetNodeTextByName("//HARDWAREDEF/IntTable/TimedIntBase", timedText) && !timedText.empty() &&
        timedText.find_first_not_of("0123456789") == std::string::npos && timedText.size() <= 3)
        timedBase = std::stoi(timedText);
    hardware->ReleaseLexer();
    // A model without a single usable area counts as a failure, while a missing capacity, series
    // code or interrupt base does not.
    if (ranges.empty()) {
        Fail(why, "the hardware definition of " + found->strLibraryPath + " has no element areas");
        return false;
    }
    // The members are filled only after the last check, with m_bLoaded set at the end, so a failed
    // Load never mixes two models.
    m_strModel = model;
    m_strModuleName = found->strModuleName;
    m_strLibrary = found->strLibraryPath;
    m_nProductCode = found->nProductCode;
    m_nSeriesCode = seriesCode;
    m_nProgramCapacity = programCapacity;
    m_ranges = std::move(ranges);
    m_strSysRecords = std::move(records);
    m_nTimedInterruptBase = timedBase;
    m_bMostSignificantFirst = features.Reverse != 0;
    m_bBitmapDataBlock = features.DBCompress != 0;
    m_bLoaded = true;
    return true;
}

bool CDefinitionQueryer::Names(const std::string& series) const
{
    // The series may be the name given to Load or the library's module name, in either case of
    // letters.
    return m_bLoaded && (platform::g_fEqualsNoCase(series, m_strModel) || platform::g_fEqualsNoCase(series, m_strModuleName));
}

int CDefinitionQueryer::GetSoftElementRange(const std::string& series, std::map<std::string, uint32_t>& ranges)
{
    // Emptied before the check, so a refused query does not leave the caller with old ranges.
    ranges.clear();
    if (!Names(series))
        return 0;
    ranges = m_ranges;
    return 1;
}

bool CDefinitionQueryer::GetProgramCapacity(const std::string& series, uint32_t& steps)
{
    // On refusal steps keeps the caller's value; the other queries below treat their output the
    // same way.
    if (!m_bLoaded || !Names(series) || m_nProgramCapacity == 0) return false;
    steps = m_nProgramCapacity;
    return true;
}

bool CDefinitionQueryer::GetDefaultSysBlock(const std::string& series, std::string& records)
{
    if (!Names(series) || m_strSysRecords.empty())
        return false;
    records = m_strSysRecords;
    return true;
}

bool CDefinitionQueryer::GetTimedInterruptBase(const std::string& series, uint8_t& first)
{
    // The upper bound protects the narrowing below: three digits allow 300, which would turn into
    // 44.
    if (!Names(series) || m_nTimedInterruptBase < 0 || m_nTimedInterruptBase > 255)
        return false;
    first = static_cast<uint8_t>(m_nTimedInterruptBase);
    return true;
}

bool CDefinitionQueryer::GetSeriesCode(const std::string& series, int& code)
{
    if (!Names(series) || m_nSeriesCode == 0)
        return false;
    code = m_nSeriesCode;
    return true;
}

bool CDefinitionQueryer::GetModuleID(const std::string& series, int& id)
{
    if (!Names(series))
        return false;
    // The product code is passed on as it is, even when 0, unlike the series code, where 0 means
    // none.
    id = m_nProductCode;
    return true;
}

} // namespace sim

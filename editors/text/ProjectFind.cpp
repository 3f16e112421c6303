/*
 * Searches or replaces a text in program files on disk and builds the result lines shown to the
 * user. Find and Replace both go through runOver, which filters the paths, opens each file into a
 * data object chosen by extension and hands it to a lambda that does the work. The lambda returns
 * the occurrence count and adds places, written paths or failures to the shared result, which
 * SummaryLine, PlaceLine and FailureLines later turn into text. The input checks are separate
 * calls: neither run repeats them, so a caller makes them first.
 */
#include "ProjectFind.h"

#include "model/ILData.h"
#include "model/LDData.h"
#include "model/SFCData.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "model/TextBaseData.h"
#include "platform/TextCodec.h"

#include <cctype>
#include <memory>

namespace {

std::string upper(const std::string& text) { return platform::g_fAsciiUpper(text); }

// Gives the extension in upper case without its dot, so "main.il" yields "IL" and the kind
// comparisons ignore case. A dot before the last slash belongs to a folder: "v1.2/main" yields an
// empty string.
std::string extensionOf(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return upper(path.substr(dot + 1));
}

std::string trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The data object of a program of the extension's kind, null for other kinds.
std::unique_ptr<CBaseData> dataFor(const std::string& extension)
{
    if (extension == "IL") return std::make_unique<CILData>();
    if (extension == "DB") return std::make_unique<CDBData>();
    if (extension == "LD") return std::make_unique<CLDData>();
    if (extension == "SFC") return std::make_unique<CSFCData>();
    return nullptr;
}

// The data object's class decides how it is searched: text programs are counted in their whole
// text, ladder and chart programs search themselves. An object of another class counts as 0.
int findIn(CBaseData& data, const structProjectFindOptions& o)
{
    const bool bCase = o.bMatchCase != 0, bWord = o.bWholeWord != 0;
    if (auto* text = dynamic_cast<CTextBaseData*>(&data)) return g_fCountInText(text->GetText(), o.strFind, bCase, bWord);
    if (auto* ladder = dynamic_cast<CLDData*>(&data)) return ladder->FindInProg(o.strFind, bCase, bWord);
    if (auto* chart = dynamic_cast<CSFCData*>(&data)) return chart->FindInProg(o.strFind, bCase, bWord);
    return 0;
}

int replaceIn(CBaseData& data, const structProjectFindOptions& o)
{
    const bool bCase = o.bMatchCase != 0, bWord = o.bWholeWord != 0;
    if (auto* text = dynamic_cast<CTextBaseData*>(&data)) {
        std::string changed = text->GetText();
        const int count = g_fReplaceInText(changed, o.strFind, o.strReplace, bCase, bWord);
        // The text is set back only after a real change, so a program without a match keeps its
        // data object untouched.
        if (count > 0) text->SetText(changed);
        return count;
    }
    if (auto* ladder = dynamic_cast<CLDData*>(&data)) return ladder->RepInProg(o.strFind, o.strReplace, bCase, bWord);
    if (auto* chart = dynamic_cast<CSFCData*>(&data)) return chart->RepInProg(o.strFind, o.strReplace, bCase, bWord);
    return 0;
}

// Fills the placeholders by hand: each %s becomes the search text, the first %d the occurrences
// and any later %d the files. With "X0", 5 occurrences and 2 files, "%s: %d/%d" gives "X0: 5/2".
// Only the format is scanned, so a percent sign inside the search text is copied as it stands.
// Without a result every %d becomes 0.
std::string formatLine(unsigned id, const std::string& find, const structProjectFindResult* result)
{
    const std::string format = g_fLoadString(id);
    std::string out;
    int number = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char c = format[i + 1];
            if (c == 's') { out += find; ++i; continue; }
            if (c == 'd') {
                const int value = !result ? 0 : number++ == 0 ? result->nOccurrences : result->nFiles;
                out += std::to_string(value);
                ++i;
                continue;
            }
            if (c == '%') { out += '%'; ++i; continue; }
        }
        // Ordinary characters land here, and so does a percent sign that ends the format or
        // precedes an unknown letter.
        out += format[i];
    }
    return out;
}

// The places of the occurrences in a program's data object.
void placesIn(CBaseData& data, const structProjectFindOptions& o, std::vector<structFindPlace>& places)
{
    const bool bCase = o.bMatchCase != 0, bWord = o.bWholeWord != 0;
    if (auto* text = dynamic_cast<CTextBaseData*>(&data)) g_fFindPlacesInText(text->GetText(), o.strFind, bCase, bWord, places);
    else if (auto* ladder = dynamic_cast<CLDData*>(&data)) ladder->FindPlacesInProg(o.strFind, bCase, bWord, places);
    else if (auto* chart = dynamic_cast<CSFCData*>(&data)) chart->FindPlacesInProg(o.strFind, bCase, bWord, places);
}

std::string number(int n) { return std::to_string(n); }

// Runs over the programs that take part; run gives the occurrences it found
// or replaced. Every program searched counts among the files; the data
// block, which is no program, counts only where it holds the text.
template <class Run>
structProjectFindResult runOver(const std::vector<std::string>& paths, const structProjectFindOptions& options, Run run)
{
    structProjectFindResult result;
    for (const std::string& path : paths) {
        if (!CProjectFind::TakesPart(path, options)) continue;
        const std::string extension = extensionOf(path);
        std::unique_ptr<CBaseData> data = dataFor(extension);
        if (!data) continue;
        if (!data->OpenFile(path)) continue;               // cannot be read: skipped
        // Both states are asked after OpenFile has succeeded, and before run, so a protected
        // program adds neither occurrences nor a file.
        if (data->IsEncrypted() || data->IsLocked()) continue; // protected: never touched
        const int occurrences = run(*data, path, result);
        result.nOccurrences += occurrences;
        // Three instruction lists with 0, 2 and 0 occurrences plus a data block with none give
        // nFiles 3; one hit in the data block would make it 4.
        if (extension != "DB" || occurrences > 0) ++result.nFiles;
    }
    return result;
}

} // namespace

// A null store or a missing key leaves the member as the caller passed it, so the structure's
// defaults stand in for options that were never saved.
void CProjectFind::LoadSettings(const CSimpleDatas* store, structProjectFindOptions& o)
{
    if (!store) return;
    const auto number = [store](const char* key, int& member) {
        // Passed as the fallback value, this number marks an absent key; 0 could not, being a
        // valid setting for every option read here.
        const long missing = -0x7FFFFFFF;
        const long value = store->GetNumber(key, missing);
        if (value != missing) member = static_cast<int>(value);
    };
    number("FindOption", o.nScope);
    std::string text;
    if (store->Get("FindWhat", text)) o.strFind = text;
    number("bFindInIL", o.bFindInIL);
    number("bFindInLD", o.bFindInLD);
    number("bFindInSFC", o.bFindInSFC);
    number("bMatchCase", o.bMatchCase);
    number("bWholeWord", o.bWholeWord);
    // Checked last, because the stored scope is an arbitrary number: 5 or -1 becomes 0, which
    // keeps it usable as an enum value and as a button id in the dialog.
    if (o.nScope < 0 || o.nScope > 2) o.nScope = PROJECT_FIND_ALL;
}

void CProjectFind::StoreSettings(CSimpleDatas* store, const structProjectFindOptions& o)
{
    if (!store) return;
    store->Set("FindWhat", o.strFind);
    store->Set("FindOption", o.nScope);
    store->Set("bFindInIL", o.bFindInIL);
    store->Set("bFindInLD", o.bFindInLD);
    store->Set("bFindInSFC", o.bFindInSFC);
    store->Set("bMatchCase", o.bMatchCase);
    store->Set("bWholeWord", o.bWholeWord);
}

// The kind boxes matter only outside the current-program scope, since TakesPart ignores them
// there. The search text is not trimmed here, so a text of blanks passes and is searched for as
// such.
int CProjectFind::CheckFindInput(const structProjectFindOptions& o)
{
    if (o.strFind.empty()) return 62939;
    if (o.nScope != PROJECT_FIND_CURRENT && !o.bFindInIL && !o.bFindInLD && !o.bFindInSFC) return 62940;
    return 0;
}

// Trims in place, so the caller must go on with this same structure. The order of the checks picks
// the message when several apply: with both texts empty, the one for the search text is returned.
// An empty replacement is refused, so a run cannot be used to delete text.
int CProjectFind::CheckReplaceInput(structProjectFindOptions& o)
{
    o.strFind = trim(o.strFind);
    o.strReplace = trim(o.strReplace);
    if (o.strFind.empty()) return 62939;
    if (o.strReplace.empty()) return 62267;
    // The comparison respects case even when the search does not, so changing "x0" to "X0" is
    // allowed.
    if (o.strFind == o.strReplace) return 63138;
    if (o.nScope != PROJECT_FIND_CURRENT && !o.bFindInIL && !o.bFindInLD && !o.bFindInSFC) return 62940;
    return 0;
}

// The open-programs scope is treated like all programs here; the difference between them lies in
// the path list the caller passes.
bool CProjectFind::TakesPart(const std::string& path, const structProjectFindOptions& o)
{
    const std::string ext = extensionOf(path);
    const bool current = o.nScope == PROJECT_FIND_CURRENT;
    // The data block is a text program and follows the instruction lists' box.
    if (ext == "IL" || ext == "DB") return current || o.bFindInIL;
    if (ext == "LD") return current || o.bFindInLD;
    if (ext == "SFC") return current || o.bFindInSFC;
    return false;
}

structProjectFindResult CProjectFind::Find(const std::vector<std::string>& paths, const structProjectFindOptions& o)
{
    return runOver(paths, o, [&o](CBaseData& data, const std::string& path, structProjectFindResult& result) {
        std::vector<structFindPlace> places;
        // Places and count come from two separate passes over the same data: the places feed the
        // list, while the number returned feeds nOccurrences.
        placesIn(data, o, places);
        // The local vector is not used again, so each place can be moved out of it.
        for (structFindPlace& place : places) result.vecPlaces.push_back({path, std::move(place)});
        return findIn(data, o);
    });
}

structProjectFindResult CProjectFind::Replace(const std::vector<std::string>& paths, const structProjectFindOptions& o,
                                              const WriteProgram& write)
{
    return runOver(paths, o, [&o, &write](CBaseData& data, const std::string& path, structProjectFindResult& result) {
        const int count = replaceIn(data, o);
        if (count == 0) return count; // an unchanged program is not written
        std::string why;
        // A given callback replaces SaveFile altogether and supplies its own reason in why; the
        // data object's last error is read only when SaveFile was used.
        const bool written = write ? write(data, path, why) : data.SaveFile(path) != 0;
        if (!write && !written) why = data.GetLastError();
        if (written) result.vecWritten.push_back(path);
        else result.vecWriteFailures.push_back(path + ": " + why);
        return count;
    });
}

std::string CProjectFind::StartLine(bool bReplace, const std::string& find)
{
    return formatLine(bReplace ? 63391 : 62852, find, nullptr);
}

std::string CProjectFind::SummaryLine(bool bReplace, const std::string& find, const structProjectFindResult& result)
{
    return formatLine(bReplace ? 63390 : 62851, find, &result);
}

std::string CProjectFind::PlaceLine(const std::string& programName, const structFindPlace& place)
{
    // Where the place stands, written as the compile messages write it.
    constexpr unsigned k_nAtCell = 64120, k_nAtInnerCell = 64121, k_nAtLine = 64122, k_nAtUnnamedInner = 64123;
    std::string where;
    // The negative fields tell the kinds apart, so the order of the tests matters: a line means a
    // text program, no chart row a ladder program, no ladder row a chart cell, and both rows a
    // ladder inside a chart. Stored positions count from 0 and are shown from 1, so ladder row 2,
    // column 4 reads 3 and 5.
    if (place.nLine >= 0)
        where = g_fLoadFilledString(k_nAtLine, {programName, number(place.nLine + 1)});
    else if (place.nSFCRow < 0)
        where = g_fLoadFilledString(k_nAtCell, {programName, number(place.nLDRow + 1), number(place.nLDCol + 1)});
    else if (place.nLDRow < 0)
        where = g_fLoadFilledString(k_nAtCell, {programName, number(place.nSFCRow + 1), number(place.nSFCCol + 1)});
    else if (!place.strElement.empty())
        where = g_fLoadFilledString(k_nAtInnerCell,
                                    {programName, place.strElement, number(place.nLDRow + 1), number(place.nLDCol + 1)});
    else
        // A transition has no address: the chart cell names it.
        where = g_fLoadFilledString(k_nAtUnnamedInner, {programName, number(place.nSFCRow + 1), number(place.nSFCCol + 1),
                                                        number(place.nLDRow + 1), number(place.nLDCol + 1)});
    return where + ": " + place.strText;
}

std::vector<std::string> CProjectFind::FailureLines(const structProjectFindResult& result)
{
    std::vector<std::string> lines;
    const std::string format = g_fLoadString(63322); // "写入文件失败：%s"
    for (const std::string& failure : result.vecWriteFailures) {
        const size_t at = format.find("%s");
        // The failure is spliced in by position instead of being passed through a formatter, so a
        // percent sign in a path does no harm. A format without %s gets the failure appended.
        lines.push_back(at == std::string::npos ? format + failure : format.substr(0, at) + failure + format.substr(at + 2));
    }
    return lines;
}

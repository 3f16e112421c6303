// The project-wide find and replace over ladder and SFC programs.
#include "model/LDData.h"
#include "model/SFCData.h"
#include "model/TextSearch.h"

namespace {

// The part of an element's text that a replacement may change: all of a
// contact's or an OUT coil's operand, and after the mnemonic of a box, a
// compare contact or another coil ("SET Y0", "MOV D0 D1"). Block comments
// are texts throughout; rails, lines and the edge contacts have none.
size_t ReplaceableFrom(const CLDElement& e)
{
    // The returned index is that of the space, not of the operand: "SET Y0" gives 3, so the
    // replaceable part is " Y0". A box or compare without a space gives the text's size and so an
    // empty part, while a coil without one is a plain operand and gives 0.
    switch (e.GetType()) {
    case LD_BOX:
    case LD_COMPARE: {
        const size_t space = e.GetText().find(' ');
        return space == std::string::npos ? e.GetText().size() : space;
    }
    case LD_COIL: {
        const size_t space = e.GetText().find(' ');
        return space == std::string::npos ? 0 : space;
    }
    default: return 0;
    }
}

} // namespace

// Counts in the whole text, mnemonic included. Searching for "MOV" therefore counts a box "MOV D0
// D1" that RepInProg leaves alone, and the two totals can differ.
int CLDData::FindInProg(const std::string& find, bool bCase, bool bWord) const
{
    int count = 0;
    for (const auto& [key, e] : m_mapElems) {
        count += g_fCountInText(e->GetText(), find, bCase, bWord);
        count += g_fCountInText(e->GetComment(), find, bCase, bWord);
    }
    return count;
}

namespace {

// What a place shows: the text and, when it has one, the comment after it.
std::string shownWithComment(const std::string& text, const std::string& comment)
{
    if (comment.empty()) return text;
    return text.empty() ? comment : text + "  " + comment;
}

} // namespace

// Counts with the same calls as FindInProg, so the nCount values of the added places sum to its
// result. An element gives one place however many matches it holds, and places already in the list
// are kept.
void CLDData::FindPlacesInProg(const std::string& find, bool bCase, bool bWord,
                               std::vector<structFindPlace>& places) const
{
    for (const auto& [key, e] : m_mapElems) {
        const int count = g_fCountInText(e->GetText(), find, bCase, bWord) +
                          g_fCountInText(e->GetComment(), find, bCase, bWord);
        if (count == 0) continue;
        structFindPlace place;
        place.nLDRow = e->GetRow();
        place.nLDCol = e->GetCol();
        // The matches are counted in GetText, but the place shows the whole instruction, except
        // for a block comment, which is shown as its bare text.
        place.strText = shownWithComment(e->GetType() == LD_BLOCK_COMMENT ? e->GetText() : e->GetWholeInstruction(),
                                         e->GetComment());
        place.nCount = count;
        places.push_back(std::move(place));
    }
}

int CLDData::RepInProg(const std::string& find, const std::string& replace, bool bCase, bool bWord)
{
    int count = 0;
    for (const auto& [key, e] : m_mapElems) {
        const std::string& text = e->GetText();
        const size_t from = ReplaceableFrom(*e);
        // Only the part after the mnemonic goes through the replacement, and the untouched front
        // is joined on again. With "MOV D0 D1" and D0 replaced by D5, from is 3, the tail " D0 D1"
        // becomes " D5 D1", and the text set is "MOV D5 D1".
        std::string tail = text.substr(from);
        const int inText = g_fReplaceInText(tail, find, replace, bCase, bWord);
        if (inText > 0) {
            e->SetText(text.substr(0, from) + tail);
            e->SetChanged();
            // A new operand outdates the element's address list, so it is marked stale together
            // with the text; a change in the comment alone needs neither mark.
            e->SetAddrListStale();
        }
        std::string comment = e->GetComment();
        const int inComment = g_fReplaceInText(comment, find, replace, bCase, bWord);
        if (inComment > 0) e->SetComment(comment);
        count += inText + inComment;
    }
    return count;
}

int CSFCData::FindInProg(const std::string& find, bool bCase, bool bWord) const
{
    int count = 0;
    for (const auto& [key, e] : m_map.Elements()) {
        // Text counts only for elements with a soft address; the comment counts for every element,
        // and an inner ladder adds its own total.
        if (e->HasSoftAddr()) count += g_fCountInText(e->GetText(), find, bCase, bWord);
        count += g_fCountInText(e->GetComment(), find, bCase, bWord);
        if (e->HasInnerLAD()) count += e->GetLDData()->FindInProg(find, bCase, bWord);
    }
    return count;
}

void CSFCData::FindPlacesInProg(const std::string& find, bool bCase, bool bWord,
                                std::vector<structFindPlace>& places) const
{
    for (const auto& [key, e] : m_map.Elements()) {
        const std::string address = e->HasSoftAddr() ? e->GetText() : std::string();
        const int own = (e->HasSoftAddr() ? g_fCountInText(address, find, bCase, bWord) : 0) +
                        g_fCountInText(e->GetComment(), find, bCase, bWord);
        // The SFC position and address are gathered once, as they serve both the element's own
        // place and the places in its inner ladder.
        structFindPlace owner;
        owner.nSFCRow = e->GetRow();
        owner.nSFCCol = e->GetCol();
        owner.strElement = address;
        if (own > 0) {
            structFindPlace place = owner;
            place.strText = shownWithComment(address, e->GetComment());
            place.nCount = own;
            places.push_back(std::move(place));
        }
        if (!e->HasInnerLAD()) continue;
        std::vector<structFindPlace> inner;
        e->GetLDData()->FindPlacesInProg(find, bCase, bWord, inner);
        // The ladder search fills in only the row and column inside its own ladder. Without the
        // owner's position added here, equal cells of two inner ladders could not be told apart.
        for (structFindPlace& cell : inner) {
            cell.nSFCRow = owner.nSFCRow;
            cell.nSFCCol = owner.nSFCCol;
            cell.strElement = owner.strElement;
            places.push_back(std::move(cell));
        }
    }
}

// Changes the comments and the inner ladders; an element's own address stays as it is although
// FindInProg counts it, so this total can be the lower one.
int CSFCData::RepInProg(const std::string& find, const std::string& replace, bool bCase, bool bWord)
{
    int count = 0;
    for (const auto& [key, e] : m_map.Elements()) {
        std::string comment = e->GetComment();
        const int inComment = g_fReplaceInText(comment, find, replace, bCase, bWord);
        if (inComment > 0) e->SetComment(comment);
        count += inComment;
        if (e->HasInnerLAD()) count += e->GetLDData()->RepInProg(find, replace, bCase, bWord);
    }
    return count;
}

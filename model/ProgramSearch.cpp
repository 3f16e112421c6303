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

int CLDData::FindInProg(const std::string& find, bool bCase, bool bWord) const
{
    int count = 0;
    for (const auto& [key, e] : m_mapElems) {
        count += g_fCountInText(e->GetText(), find, bCase, bWord);
        count += g_fCountInText(e->GetComment(), find, bCase, bWord);
    }
    return count;
}

int CLDData::RepInProg(const std::string& find, const std::string& replace, bool bCase, bool bWord)
{
    int count = 0;
    for (const auto& [key, e] : m_mapElems) {
        const std::string& text = e->GetText();
        const size_t from = ReplaceableFrom(*e);
        std::string tail = text.substr(from);
        const int inText = g_fReplaceInText(tail, find, replace, bCase, bWord);
        if (inText > 0) {
            e->SetText(text.substr(0, from) + tail);
            e->SetChanged();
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
        if (e->HasSoftAddr()) count += g_fCountInText(e->GetText(), find, bCase, bWord);
        count += g_fCountInText(e->GetComment(), find, bCase, bWord);
        if (e->HasInnerLAD()) count += e->GetLDData()->FindInProg(find, bCase, bWord);
    }
    return count;
}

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

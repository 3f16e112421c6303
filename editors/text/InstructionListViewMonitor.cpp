// The IL editor while the PLC is monitored: the elements of the lines on
// screen are the document's watch set, and their values are shown in a text
// margin beside each line ("D0=12  X0=ON"). The document compares the set
// of every tick with the one it registered last, so scrolling, resizing and
// online-modify edits register the new set on the next watch tick.

#include "InstructionListDoc.h"
#include "InstructionListView.h"
#include "PLCTextCtrl.h"

#include "model/SymbolMap.h"
#include "model/MonitElemBuffer.h"
#include "model/VarTable.h"

#include <algorithm>

namespace {
using S = QsciScintillaBase;

// The margin that carries the values (0 line numbers, 1 markers).
constexpr int k_nValueMargin = 2;
constexpr int k_nValueStyle = 40;
constexpr size_t k_nMaxValueText = 80;

bool isWatchType(int type)
{
    return type == softaddr::kBool || type == softaddr::kWord || type == softaddr::kInt || type == softaddr::kDWord
           || type == softaddr::kDInt || type == softaddr::kReal;
}

bool isBlank(const std::string& text)
{
    for (char c : text) {
        if (c == '/' ) return true; // the rest is a comment
        if (c != ' ' && c != '\t' && c != '\r') return false;
    }
    return true;
}

} // namespace

std::pair<int, int> CInstructionListView::VisibleLineRange() const
{
    const int lines = m_pCtrl->LineCount();
    if (lines <= 0) return {-1, -1};
    const long firstShown = m_pCtrl->Send(S::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = std::max(1L, m_pCtrl->Send(S::SCI_LINESONSCREEN));
    const int first = static_cast<int>(m_pCtrl->Send(S::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(firstShown)));
    int last = static_cast<int>(
        m_pCtrl->Send(S::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(firstShown + onScreen - 1)));
    last = std::min(last, lines - 1);
    return {std::min(first, lines - 1), last};
}

void CInstructionListView::CollectWatchElements(CSoftAddrMap& map)
{
    map.FreeAllElements();
    m_watchLines.clear();
    const auto [first, last] = VisibleLineRange();
    if (first < 0) return;
    const CSymbolMap symbols(m_services.fnGlobals ? m_services.fnGlobals() : nullptr,
                             m_pDocument ? m_pDocument->GetLVTList() : nullptr);
    for (int line = first; line <= last; ++line) {
        const std::string text = GetLineText(line);
        if (isBlank(text)) continue;
        structCheckResult result;
        std::string errText;
        if (!ParseLine(text, errText, result)) continue; // a line in error watches nothing
        std::vector<std::string>& keys = m_watchLines[line];
        for (size_t i = 0; i < result.lstOperandText.size(); ++i) {
            if (i < result.arrConstFlag.size() && result.arrConstFlag[i] == 1) continue;
            if (i == 0 && result.strName == "CALL") continue; // the subroutine's name
            const int type = i < result.lstDataType.size() ? result.lstDataType[i] : 0;
            if (!isWatchType(type)) continue;
            const std::string name = symbols.ToAddress(result.lstOperandText[i]);
            if (!name.empty() && name[0] == '#') continue; // a local variable the program does not have
            structSoftAddr record;
            record.strName = name;
            record.nType = type;
            const std::string key = CSoftAddrMap::KeyOf(record);
            map.AddElem(record);
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        }
        if (keys.empty()) m_watchLines.erase(line);
    }
}

void CInstructionListView::ShowWatchValues(const CSoftAddrMap& values)
{
    m_pCtrl->Send(S::SCI_MARGINTEXTCLEARALL);
    m_watchTexts.clear();
    m_pCtrl->Send(S::SCI_SETMARGINTYPEN, k_nValueMargin, S::SC_MARGIN_TEXT);
    m_pCtrl->SendScintilla(S::SCI_STYLESETBACK, static_cast<unsigned long>(k_nValueStyle), QColor(0xFF, 0xFF, 0xE0));
    m_pCtrl->SendScintilla(S::SCI_STYLESETFORE, static_cast<unsigned long>(k_nValueStyle), QColor(0x00, 0x40, 0xA0));
    long widest = 0;
    for (const auto& [line, keys] : m_watchLines) {
        std::string text;
        for (const std::string& key : keys) {
            const structSoftAddr* record = values.Lookup(key);
            const std::string name = key.substr(1);
            if (!text.empty()) text += "  ";
            text += name + "=" + (record && record->nValid ? record->strValue : std::string("----"));
        }
        if (text.size() > k_nMaxValueText) text = text.substr(0, k_nMaxValueText - 3) + "...";
        m_watchTexts[line] = text;
        m_pCtrl->SendScintilla(S::SCI_MARGINSETTEXT, static_cast<unsigned long>(line), text.c_str());
        m_pCtrl->Send(S::SCI_MARGINSETSTYLE, static_cast<unsigned long>(line), k_nValueStyle);
        widest = std::max(widest, m_pCtrl->SendScintilla(S::SCI_TEXTWIDTH, static_cast<unsigned long>(k_nValueStyle),
                                                          (text + "  ").c_str()));
    }
    m_pCtrl->Send(S::SCI_SETMARGINWIDTHN, k_nValueMargin, m_watchTexts.empty() ? 0 : widest);
}

void CInstructionListView::ClearWatchValues()
{
    m_pCtrl->Send(S::SCI_MARGINTEXTCLEARALL);
    m_pCtrl->Send(S::SCI_SETMARGINWIDTHN, k_nValueMargin, 0);
    m_watchTexts.clear();
    m_watchLines.clear();
}

std::string CInstructionListView::WatchValueText(int line) const
{
    auto it = m_watchTexts.find(line);
    return it == m_watchTexts.end() ? std::string() : it->second;
}

// ---- the document's side ----

bool CInstructionListDoc::FillMonitorBuffer(CMonitElemBuffer* buffer)
{
    if (!buffer || !m_pView || IsLocked()) return false;
    CSoftAddrMap shown;
    m_pView->CollectWatchElements(shown);
    std::vector<std::string> keys;
    for (const auto& [key, record] : shown) keys.push_back(key);
    // Another set on screen (scrolled, resized, edited) must be registered again.
    if (keys != m_watchKeys) SetWatchListChanged(true);
    if (!PutWatchList(buffer, shown)) return false;
    m_watchKeys = std::move(keys);
    return true;
}

bool CInstructionListDoc::ReadMonitorBuffer(CMonitElemBuffer* buffer)
{
    if (!buffer) return false;
    return TakeWatchValues(buffer, m_watchValues);
}

bool CInstructionListDoc::RedrawViews()
{
    if (m_pView && m_bMonitor) m_pView->ShowWatchValues(m_watchValues);
    return true;
}

bool CInstructionListDoc::SetMonitorMode(bool on)
{
    const bool changed = on != m_bMonitor;
    if (!CTextDoc::SetMonitorMode(on)) return false;
    if (!changed || on) return true;
    // Leaving removes the values; the next start registers the set on screen afresh.
    // (Entering keeps the list the frame has just registered.)
    SetWatchListChanged(true);
    m_watchKeys.clear();
    m_watchValues.FreeAllElements();
    if (m_pView) m_pView->ClearWatchValues();
    return true;
}

#include "SFCDoc.h"

#include "SFCClip.h"

#include "compiler/StringChecker.h"
#include "defs/InstLexer.h"
#include "docview/EditorHost.h"
#include "model/DCenter.h"
#include "model/FileProp.h"
#include "model/ForceTable.h"
#include "model/SoftAddr.h"
#include "model/SimpleDatas.h"
#include "model/StringHelpers.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <vector>

namespace {
constexpr unsigned k_nMsgLastRow = 62818;
constexpr unsigned k_nMsgTextTooLong = 63154;
constexpr unsigned k_nAtCell = 64120; // "%s(行%d, 列%d)", the form the messages give a cell
constexpr const char* k_strSFCInstructionPath = "//INSTRUCTION_DESC/SFCINSTRUCTTYPE/instruct";

CDCenter* dataCenter()
{
    IEditorHost* host = g_fEditorHost();
    return host ? host->DataCenter() : nullptr;
}

bool showSymbols() { return CResourceCenter::IsShowSymbol(); }
} // namespace

CSFCDoc::CSFCDoc() : m_pData(std::make_unique<CSFCData>())
{
    SetWatchListChanged(true);
}

CSFCDoc::~CSFCDoc()
{
    // The ladder documents edit data the elements own: they go first, then
    // the commands that hold elements, then the program. The view is no
    // longer told anything.
    if (m_pView) m_pView->OnDocumentClosed();
    m_pView = nullptr;
    CloseAllInnerLadders();
    m_history.DropCommands();
    m_pData.reset();
}

void CSFCDoc::ShowMessage(unsigned id)
{
    IEditorHost* host = g_fEditorHost();
    platform::IPrompter& prompter = host ? host->Prompter() : platform::g_fPrompter();
    prompter.Message(g_fLoadString(id), platform::EnumPromptIcon::Warning);
}

void CSFCDoc::UpdateViews()
{
    UpdateTitle();
    if (m_pView) m_pView->Refresh();
}

long CSFCDoc::GetLastCol() const { return m_pData->GetSFCMap()->GetLastCol(); }

SFCElemPtr CSFCDoc::neighbour(const CSFCElemBase& elem, int dRow, int dCol) const
{
    const int row = elem.GetRow() + dRow, col = elem.GetCol() + dCol;
    if (row < 0 || col < 0 || row >= CSFCElemBase::GetMaxRows() || col >= CSFCElemBase::GetMaxCols()) return {};
    return m_pData->GetSFCMap()->Lookup(row, col);
}

// ---------------------------------------------------------------- framework

bool CSFCDoc::IsModified() const
{
    if (IsLocked()) return false;
    return m_history.IsAwayFromSaved() || IsInnerLadderModified() || CMDIDocBase::IsModified();
}

void CSFCDoc::SetModifiedFlag(bool modified)
{
    CMDIDocBase::SetModifiedFlag(modified);
    UpdateViews();
    MarkInnerLadderOwners();
}

bool CSFCDoc::LoadFile(const std::string& path)
{
    auto data = std::make_unique<CSFCData>();
    if (!data->OpenFile(path)) return false;
    CloseAllInnerLadders();
    m_history.DropCommands();
    m_history.MarkSaved();
    m_pData = std::move(data);
    // A protected program shows its local variables, never lets them change.
    SetTableReadOnly(IsLocked());
    RebindTableView();
    CMDIDocBase::SetModifiedFlag(false);
    UpdateViews();
    return true;
}

bool CSFCDoc::OnOpenDocument(const std::string& path)
{
    if (!CMDIDocBase::OnOpenDocument(path)) return false;
    const bool show = showSymbols();
    if ((show ? 1 : 0) != m_pData->GetAddressingWay()) SetShowSymbol(show);
    UpdateViews();
    return true;
}

void CSFCDoc::SetShowSymbol(bool show)
{
    if (IsLocked()) return;
    const int way = show ? 1 : 0;
    if (m_pData->GetAddressingWay() == way) return;
    IEditorHost* host = g_fEditorHost();
    CDCenter* dc = host ? host->DataCenter() : nullptr;
    if (!dc) return;
    m_pData->SetAddressingWay(way, dc->GetGVTList());
    // The texts are part of the stored program.
    SetModifiedFlag(true);
    InvalidateElements();
    if (m_pView) m_pView->Redraw();
}

bool CSFCDoc::ConvertAddressText(std::string& text) const
{
    CDCenter* dc = dataCenter();
    if (!dc) return false;
    std::string result = text;
    const CGVTList* globals = dc->GetGVTList();
    if (showSymbols()) globals->FindNameByAddress(text, result);
    else globals->FindAddressByName(text, result);
    if (result == text) return false;
    text = result;
    return true;
}

SFCElemPtr CSFCDoc::CreateStepElement(const std::string& text, const std::string& comment,
                                      const structCoordinate& cell) const
{
    long number = 0;
    for (size_t i = 1; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        number = number * 10 + (text[i] - '0');
        if (number > 1000000) break;
    }
    SFCElemPtr step(CSFCElemBase::CreateElem(number > SFC_VAR::lMaxInitStep ? SFC_STEP : SFC_INIT_STEP));
    step->SetCoordinate(cell.nRow, cell.nCol);
    std::string shown = text;
    ConvertAddressText(shown);
    step->SetSoftAddr(shown);
    step->SetComment(comment);
    return step;
}

// ---------------------------------------------------------------- instructions

int CSFCDoc::FindSFCInstruction(const std::string& name)
{
    if (m_mapInstructionType.empty()) {
        CDCenter* dc = dataCenter();
        IInstLexer* lexer = dc ? dc->GetInstructionLexer() : nullptr;
        std::vector<std::string> types, captions, names;
        if (lexer && lexer->GetAllFuncType(k_strSFCInstructionPath, types, captions) && !types.empty() &&
            lexer->GetInsByFuncType(k_strSFCInstructionPath,
                                    static_cast<unsigned>(std::strtoul(types.front().c_str(), nullptr, 10)), names,
                                    INSTRUCT_TREE_NAMES))
            // The names stand in the order of the element types they make.
            for (size_t i = 0; i < names.size(); ++i) m_mapInstructionType.emplace(names[i], static_cast<int>(i));
    }
    auto it = m_mapInstructionType.find(name);
    return it == m_mapInstructionType.end() ? -1 : it->second;
}

void CSFCDoc::DropInstruction(const std::string& name, int x, int y)
{
    if (IsReadOnly() || !m_pView) return;
    m_pView->DropAt(x, y, FindSFCInstruction(name));
}

void CSFCDoc::InsertInstruction(const std::string& name)
{
    if (IsReadOnly() || !m_pView) return;
    const int type = FindSFCInstruction(name);
    if (type >= 0) m_pView->InsertByType(static_cast<unsigned>(type));
}

bool CSFCDoc::CanDropInstruction(const std::string&, int x, int y)
{
    if (IsReadOnly() || IsLocked() || !m_pView) return false;
    return m_pView->CanDropAt(x, y);
}

// ---------------------------------------------------------------- view and online display

bool CSFCDoc::RedrawViews()
{
    if (m_pView) m_pView->Redraw();
    return true;
}

void CSFCDoc::InvalidateElements(bool)
{
    for (const auto& [key, e] : GetSFCMap()->Elements()) e->SetUpdateFlag();
}

void CSFCDoc::SetZoom(int)
{
    if (m_pView) m_pView->ApplyZoom();
}

bool CSFCDoc::SetMonitorMode(bool on)
{
    const int mode = on ? 1 : 0;
    if (!m_pView || m_pView->GetMonitorMode() == mode) return false;
    m_pView->SetMonitorMode(mode);
    SetWatchListChanged(true);
    return true;
}

std::string CSFCDoc::MakeWatchKey(const CSFCElemBase& step)
{
    return CSoftAddrMap::MakeKey(softaddr::kBool, step.GetSoftAddr(true, nullptr));
}

structSoftAddr CSFCDoc::SoftAddrProp(const CSFCElemBase& step)
{
    structSoftAddr record;
    record.strName = step.GetSoftAddr(true, nullptr);
    record.nType = softaddr::kBool;
    return record;
}

bool CSFCDoc::AddStepToWatchMap(const CSFCElemBase& elem, CSoftAddrMap& map)
{
    if (!elem.IsStep()) return false;
    // Steps with one address share the record of the first.
    if (!map.Contains(MakeWatchKey(elem))) map.AddElem(SoftAddrProp(elem));
    return true;
}

bool CSFCDoc::FillMonitorBuffer(CMonitElemBuffer* buffer)
{
    if (!m_bWatchListChanged || !buffer) return false;
    IEditorHost* host = g_fEditorHost();
    const CForceTable* forced = host ? host->ForceTable() : nullptr;
    CSoftAddrMap watched;
    if (m_pView)
        for (const auto& [key, e] : m_pView->GetVisibleMap().Elements()) {
            if (!e->IsStep()) continue;
            // A forced step shows its forced value; the PLC is not asked for it.
            if (forced && forced->GetForcedResult(SoftAddrProp(*e))) continue;
            AddStepToWatchMap(*e, watched);
        }
    PutWatchList(buffer, watched);
    m_bWatchListChanged = false;
    return true;
}

bool CSFCDoc::ReadMonitorBuffer(CMonitElemBuffer* buffer)
{
    IEditorHost* host = g_fEditorHost();
    const CForceTable* forced = host ? host->ForceTable() : nullptr;
    CSoftAddrMap values;
    if (buffer) TakeWatchValues(buffer, values);
    if (!m_pView) return true;
    for (const auto& [key, e] : m_pView->GetVisibleMap().Elements()) {
        if (!e->IsStep()) continue;
        std::string value;
        if (forced && forced->GetForcedResult(SoftAddrProp(*e), &value)) {
            e->SetForceProperty(true);
            e->SetDebugValue(value);
        } else if (const structSoftAddr* record = values.Lookup(MakeWatchKey(*e))) {
            if (record->nValid != 0) {
                e->SetDebugValue(record->strValue);
                e->SetForceProperty(false);
            }
        } else {
            // Not watched yet (scrolled in, or unforced): the next tick sends the list.
            SetWatchListChanged(true);
        }
    }
    return true;
}

bool CSFCDoc::OnSaveDocument(const std::string& path)
{
    // A locked program is shown, never rewritten from what is shown.
    if (IsLocked()) return false;
    if (!m_pData->SaveFile(path)) return false;
    m_history.MarkSaved();
    MarkInnerLaddersSaved();
    CMDIDocBase::SetModifiedFlag(false);
    // The project's cross references follow the saved program.
    if (IEditorHost* host = g_fEditorHost()) host->ProgramSaved(GetFileID());
    UpdateViews();
    return true;
}

// ---------------------------------------------------------------- history

bool CSFCDoc::ExecuteCommand(UNDO::Command* command)
{
    const bool ok = m_history.Record(command);
    if (ok) UpdateViews();
    return ok;
}

void CSFCDoc::Undo()
{
    m_history.Undo();
    UpdateViews();
}

void CSFCDoc::Redo()
{
    m_history.Redo();
    UpdateViews();
}

// ---------------------------------------------------------------- edits

bool CSFCDoc::ClearElements(const CSFCElemList* list)
{
    if (!list || list->empty()) return false;
    return ExecuteCommand(new SFC_UNDO::CmdClear(*list, this));
}

int CSFCDoc::PlaceElements(CSFCElemList* list)
{
    if (!list) return 0;
    CSFCElemList replaced;
    for (const SFCElemPtr& e : *list) {
        SFCElemPtr there;
        if (GetSFCMap()->Lookup(e->GetItemKey(), there) &&
            std::none_of(replaced.begin(), replaced.end(), [&](const SFCElemPtr& r) { return r.Get() == there.Get(); }))
            replaced.AddTail(there);
    }
    const long cols = CSFCElemBase::GetMaxCols(), rows = CSFCElemBase::GetMaxRows();
    std::erase_if(*list, [&](const SFCElemPtr& e) {
        return e->GetCol() < 0 || e->GetRow() < 0 || e->GetCol() >= cols || e->GetRow() >= rows;
    });
    auto group = new UNDO::MultiCommand();
    group->Add(new SFC_UNDO::CmdClear(replaced, this));
    group->Add(new SFC_UNDO::CmdAdd(*list, this));
    ExecuteCommand(group);
    return static_cast<int>(replaced.size());
}

bool CSFCDoc::ModifyElement(const SFCElemPtr& oldElem, const SFCElemPtr& newElem)
{
    if (!oldElem || !newElem) return false;
    return ExecuteCommand(new SFC_UNDO::CmdModify(oldElem, newElem, this));
}

bool CSFCDoc::InsertRow(long row)
{
    const long last = GetLastRow();
    if (row < 0 || row > last) return false;
    if (last + 1 >= CSFCElemBase::GetMaxRows()) {
        ShowMessage(k_nMsgLastRow);
        return false;
    }
    return ExecuteCommand(new SFC_UNDO::CmdAddRow(row, this));
}

bool CSFCDoc::DeleteRow(long row)
{
    if (row < 0) return false;
    // The view refreshes after its own command.
    return m_history.Record(new SFC_UNDO::CmdDelRow(row, this));
}

bool CSFCDoc::PasteElements(CSFCElemList& list, const structCoordinate& at)
{
    const SFCElemPtr start = g_fSFCClipStartItem(list);
    if (!start || at.nRow < 0 || at.nCol < 0) return false;
    // Every element must land inside the grid (a block may come from anywhere
    // and lie left of its start element): checked before anything moves.
    const int dRow = at.nRow - start->GetRow(), dCol = at.nCol - start->GetCol();
    for (const SFCElemPtr& e : list) {
        const long row = static_cast<long>(e->GetRow()) + dRow, col = static_cast<long>(e->GetCol()) + dCol;
        if (row < 0 || row >= CSFCElemBase::GetMaxRows()) {
            ShowMessage(62819);
            return false;
        }
        if (col < 0 || col >= CSFCElemBase::GetMaxCols()) {
            ShowMessage(62820);
            return false;
        }
    }
    for (const SFCElemPtr& e : list) e->SetCoordinate(e->GetRow() + dRow, e->GetCol() + dCol);
    PlaceElements(&list);
    return true;
}

bool CSFCDoc::ReplaceElementText(long key, const std::string& find, const std::string& replace, bool matchCase,
                                 bool wholeWord)
{
    if (g_fAnsiLength(replace) > k_nMaxTextBytes) {
        ShowMessage(k_nMsgTextTooLong);
        return false;
    }
    SFCElemPtr elem;
    if (!GetSFCMap()->Lookup(key, elem)) return true;
    std::string text = CStringChecker::GetReplaceString(elem->GetSoftAddr(false, nullptr).c_str(), find.c_str(),
                                                        replace.c_str(), matchCase, wholeWord);
    if (g_fAnsiLength(text) > k_nMaxTextBytes) {
        ShowMessage(k_nMsgTextTooLong);
        return false;
    }
    IEditorHost* host = g_fEditorHost();
    CDCenter* dc = host ? host->DataCenter() : nullptr;
    const std::string verdict =
        CStringChecker::CheckSFCString(text, elem->GetType(), nullptr, dc ? dc->GetGVTList() : nullptr);
    if (verdict != "true") {
        IEditorHost* h = g_fEditorHost();
        platform::IPrompter& prompter = h ? h->Prompter() : platform::g_fPrompter();
        prompter.Message(verdict + ": " + replace, platform::EnumPromptIcon::Warning);
        return false;
    }
    if (CSFCElemBase::IsStepString(text)) std::transform(text.begin(), text.end(), text.begin(), ::toupper);
    SFCElemPtr copy(elem->Clone());
    copy->SetSoftAddr(text);
    return ModifyElement(elem, copy);
}

// ---------------------------------------------------------------- find

int CSFCDoc::FindElements(const std::string& text, CKeySet* keys, bool matchCase, bool wholeWord) const
{
    if (!keys || text.empty()) return 0;
    keys->clear();
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), ::tolower);
        return s;
    };
    const std::string needle = matchCase ? text : lower(text);
    for (const auto& [key, e] : m_pData->GetSFCMap()->Elements()) {
        if (e->GetType() == SFC_LINE) continue;
        const std::string hay = matchCase ? e->GetSoftAddr(false, nullptr) : lower(e->GetSoftAddr(false, nullptr));
        if (wholeWord ? hay == needle : hay.find(needle) != std::string::npos) keys->insert(key);
    }
    return static_cast<int>(keys->size());
}

int CSFCDoc::FindNextKey(const CKeySet& matches, unsigned long current, bool down, bool includeCurrent,
                         unsigned long& found)
{
    if (matches.empty()) return 0;
    const long cur = static_cast<long>(current);
    if (includeCurrent && matches.count(cur)) {
        found = current;
    } else if (down) {
        auto it = matches.upper_bound(cur);
        found = static_cast<unsigned long>(it == matches.end() ? *matches.begin() : *it);
    } else {
        auto it = matches.lower_bound(cur);
        found = static_cast<unsigned long>(it == matches.begin() ? *matches.rbegin() : *std::prev(it));
    }
    return static_cast<int>(matches.size());
}

int CSFCDoc::FindNextElement(unsigned long* found, const unsigned long* current, const std::string& text,
                             const bool* matchCase, const bool* wholeWord, const bool* down,
                             const bool* includeCurrent) const
{
    if (!found || !current || !matchCase || !wholeWord || !down || !includeCurrent) return 0;
    CKeySet keys;
    FindElements(text, &keys, *matchCase, *wholeWord);
    return FindNextKey(keys, *current, *down, *includeCurrent, *found);
}

// ---------------------------------------------------------------- rows

void CSFCDoc::MoveRows(long fromRow, int delta)
{
    CSFCElemMap* map = GetSFCMap();
    std::vector<SFCElemPtr> all;
    for (const auto& [key, e] : map->Elements()) all.push_back(e);
    // Open ladders are found again under their elements' new keys.
    std::vector<std::pair<CSFCElemBase*, std::unique_ptr<CLadderDoc>>> ladders;
    for (auto& [key, ladder] : m_mapKeyToFrame) {
        SFCElemPtr e;
        if (map->Lookup(key, e)) ladders.emplace_back(e.Get(), std::move(ladder));
    }
    m_mapKeyToFrame.clear();
    m_mapFrameToKey.clear();
    map->RemoveAll();
    for (const SFCElemPtr& e : all) {
        if (e->GetRow() >= fromRow) e->SetCoordinate(e->GetRow() + delta, e->GetCol());
        map->SetAt(e->GetItemKey(), e);
    }
    for (auto& [elem, ladder] : ladders) {
        const long key = elem->GetItemKey();
        // A transition's window names its cell: the new one.
        ladder->SetTitle(InnerLadderTitle(*elem));
        ladder->UpdateTitle();
        m_mapFrameToKey[ladder.get()] = key;
        m_mapKeyToFrame[key] = std::move(ladder);
    }
}

// ---------------------------------------------------------------- inner ladders

std::string CSFCDoc::InnerLadderTitle(const CSFCElemBase& elem)
{
    // A transition has no address: its cell tells one from another, written
    // as the messages of its ladder write it ("内置－转移符(行2, 列1)").
    if (elem.GetType() == SFC_TRANS)
        return g_fLoadFilledString(k_nAtCell, {g_fLoadString(62595), std::to_string(elem.GetRow() + 1),
                                               std::to_string(elem.GetCol() + 1)});
    if (elem.IsStep() || elem.GetType() == SFC_LAD_BLOCK) {
        std::string title = g_fLoadString(62594);
        const size_t at = title.find("%s");
        if (at != std::string::npos) title.replace(at, 2, elem.GetSoftAddr(true, nullptr));
        return title;
    }
    return {};
}

CLadderDoc* CSFCDoc::OpenInnerLadder(const SFCElemPtr& elem)
{
    if (!elem || !elem->HasInnerLAD()) return nullptr;
    const long key = elem->GetItemKey();
    SFCElemPtr there;
    if (!GetSFCMap()->Lookup(key, there) || there.Get() != elem.Get()) return nullptr;
    if (CLadderDoc* open = FindInnerLadder(key)) {
        ShowInnerLadder(open);
        return open;
    }
    int kind = CLadderDoc::KIND_BLOCK;
    if (elem->IsStep()) kind = CLadderDoc::KIND_STEP;
    else if (elem->GetType() == SFC_TRANS) kind = CLadderDoc::KIND_TRANSITION;
    else if (elem->GetType() != SFC_LAD_BLOCK) return nullptr;
    auto ladder = std::make_unique<CLadderDoc>();
    ladder->SetInnerLadder(elem->GetLDData(), kind, this);
    ladder->SetTitle(InnerLadderTitle(*elem));
    CLadderDoc* raw = ladder.get();
    m_mapFrameToKey[raw] = key;
    m_mapKeyToFrame[key] = std::move(ladder);
    if (!ShowInnerLadder(raw)) {
        // No window for it: nothing stays registered.
        m_mapFrameToKey.erase(raw);
        m_mapKeyToFrame.erase(key);
        return nullptr;
    }
    return raw;
}

bool CSFCDoc::ShowInnerLadder(CLadderDoc* ladder)
{
    // Without a host (a program handled without windows) the ladder is edited headless.
    IEditorHost* host = g_fEditorHost();
    if (!host) return true;
    return host->ShowKeptDocument(*ladder, k_nFileLD, [this, ladder] { OnInnerLadderClosed(ladder); });
}

void CSFCDoc::MarkInnerLadderOwners()
{
    for (const auto& [key, ladder] : m_mapKeyToFrame) {
        SFCElemPtr e;
        if (GetSFCMap()->Lookup(key, e)) e->SetUpdateFlag();
    }
    if (m_pView && !m_mapKeyToFrame.empty()) m_pView->Redraw();
}

bool CSFCDoc::LocateOwnerElement(const CLadderDoc* ladder)
{
    const long key = FindInnerLadderKey(ladder);
    if (key < 0 || !m_pView) return false;
    m_pView->GotoPosition(static_cast<int>(key / CSFCElemBase::m_lMaxCols),
                          static_cast<int>(key % CSFCElemBase::m_lMaxCols), -1, -1);
    return true;
}

CLadderDoc* CSFCDoc::OpenInnerLadderByKey(long key)
{
    SFCElemPtr elem;
    return GetSFCMap()->Lookup(key, elem) ? OpenInnerLadder(elem) : nullptr;
}

CLadderDoc* CSFCDoc::FindInnerLadder(long key) const
{
    auto it = m_mapKeyToFrame.find(key);
    return it == m_mapKeyToFrame.end() ? nullptr : it->second.get();
}

long CSFCDoc::FindInnerLadderKey(const CLadderDoc* ladder) const
{
    auto it = m_mapFrameToKey.find(ladder);
    return it == m_mapFrameToKey.end() ? -1 : it->second;
}

void CSFCDoc::CloseInnerLadder(long key)
{
    auto it = m_mapKeyToFrame.find(key);
    if (it == m_mapKeyToFrame.end()) return;
    std::unique_ptr<CLadderDoc> ladder = std::move(it->second);
    m_mapKeyToFrame.erase(it);
    m_mapFrameToKey.erase(ladder.get());
    // Its edits stay counted after it is gone.
    if (ladder->IsDataModified()) CMDIDocBase::SetModifiedFlag(true);
    // Its window (and the views over it) go before the document.
    if (IEditorHost* host = g_fEditorHost()) host->CloseKeptDocument(*ladder);
    ladder->OnCloseDocument();
}

void CSFCDoc::CloseInnerLadderOf(const SFCElemPtr& elem)
{
    if (!elem) return;
    auto it = m_mapKeyToFrame.find(elem->GetItemKey());
    if (it == m_mapKeyToFrame.end()) return;
    // Only the window of this very element (another may sit on the key).
    SFCElemPtr there;
    if (GetSFCMap()->Lookup(elem->GetItemKey(), there) && there.Get() != elem.Get()) return;
    CloseInnerLadder(it->first);
}

void CSFCDoc::CloseInnerLaddersOf(const CSFCElemList& list)
{
    for (const SFCElemPtr& e : list) CloseInnerLadderOf(e);
}

void CSFCDoc::CloseAllInnerLadders()
{
    while (!m_mapKeyToFrame.empty()) CloseInnerLadder(m_mapKeyToFrame.begin()->first);
}

bool CSFCDoc::IsInnerLadderModified() const
{
    return std::any_of(m_mapKeyToFrame.begin(), m_mapKeyToFrame.end(),
                       [](const auto& p) { return p.second->IsDataModified(); });
}

void CSFCDoc::MarkInnerLaddersSaved()
{
    for (auto& [key, ladder] : m_mapKeyToFrame) ladder->MarkSaved();
}

void CSFCDoc::OnInnerLadderClosed(CLadderDoc* ladder)
{
    // Closing through the map already counted it; a window closed by the user ends here.
    auto it = m_mapFrameToKey.find(ladder);
    if (it == m_mapFrameToKey.end()) return;
    CloseInnerLadder(it->second);
    UpdateViews();
}

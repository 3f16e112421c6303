/*
 * Holds the instruction groups on show and turns a group and item index into an instruction name
 * for the active document. UpdateInstructionTree works out the kind from the active view and calls
 * ShowInstructions, which refills m_groups through the lexer and raises the revision. CanDrop,
 * Drop and Insert go through name(), so a bad index ends as an empty name and is refused.
 */
#include "ZhiLingTreeModel.h"

#include "DocumentHost.h"
#include "docview/MDIDocBase.h"
#include "TarvikApp.h"

#include "defs/InstLexer.h"
#include "defs/ThreadLanguage.h"
#include "model/StringHelpers.h"

#include <cstdlib>

namespace {
constexpr const char* k_strInstructionPath = "//INSTRUCTION_DESC/INSTRUCTTYPE/instruct";
constexpr const char* k_strSfcPath = "//INSTRUCTION_DESC/SFCINSTRUCTTYPE/instruct";
} // namespace

CZhiLingTreeModel::CZhiLingTreeModel(CTarvikApp& app) : m_app(app) {}

const char* CZhiLingTreeModel::OpenBracket()
{
    // The bracket depends on the thread's language, so reader entries must be written with the
    // same one, or no description is split off.
    return defs::g_fGetThreadLangID() == defs::k_nLangIdChinese ? "\xEF\xBC\x88" : "(";
}

std::string CZhiLingTreeModel::InstructionName(const std::string& text)
{
    // With "(" as the bracket, "LD(load)" gives "LD"; a text without a bracket is the whole name.
    const size_t at = text.find(OpenBracket());
    return at == std::string::npos ? text : text.substr(0, at);
}

std::string CZhiLingTreeModel::MakeItemText(const std::string& entry)
{
    const size_t at = entry.find(OpenBracket());
    const std::string mnemonic = at == std::string::npos ? entry : entry.substr(0, at);
    // The rest keeps its bracket, which InstructionName needs later to cut the item text at the
    // same place.
    const std::string rest = at == std::string::npos ? std::string() : entry.substr(at);
    return g_fConvertString(mnemonic, 1) + rest;
}

void CZhiLingTreeModel::ClearTree()
{
    m_groups.clear();
    m_nKind = k_nNothing;
    ++m_nRevision;
}

void CZhiLingTreeModel::ShowInstructions(int kind)
{
    m_groups.clear();
    // Set before filling, because fill passes m_nKind on to the lexer.
    m_nKind = kind;
    if (kind == k_nLadder || kind == k_nInstructionList)
        fill(k_strInstructionPath, true);
    else if (kind == k_nSfc)
        fill(k_strSfcPath, false);
    // Raised even when the kind is unchanged or nothing was found, so a forced refill also reaches
    // the view.
    ++m_nRevision;
}

void CZhiLingTreeModel::fill(const char* path, bool convert)
{
    IInstLexer* lexer = m_app.GetInstLexer();
    std::vector<std::string> types, captions;
    if (!lexer || !lexer->GetAllFuncType(path, types, captions)) return;
    // Types and captions are paired by position; a surplus in the longer list is ignored.
    for (size_t i = 0; i < types.size() && i < captions.size(); ++i) {
        structGroup group;
        group.strCaption = captions[i];
        std::vector<std::string> entries;
        const unsigned type = static_cast<unsigned>(std::strtoul(types[i].c_str(), nullptr, 10));
        if (lexer->GetInsByFuncType(path, type, entries, static_cast<EnumInstructTreeType>(m_nKind)))
            for (const std::string& entry : entries) group.items.push_back(convert ? MakeItemText(entry) : entry);
        // A group whose instructions could not be read is still added with its caption and no
        // items.
        m_groups.push_back(std::move(group));
    }
}

int CZhiLingTreeModel::KindOfViewType(int viewType)
{
    switch (viewType) {
    case 1: return k_nLadder;
    case 0: return k_nInstructionList;
    case 2: return k_nSfc;
    default: return k_nNothing;
    }
}

void CZhiLingTreeModel::UpdateInstructionTree(bool force)
{
    IDocumentHost* host = m_app.DocumentHost();
    // Without a host or an active document the kind is k_nNothing, which empties the tree.
    const int kind = host && host->ActiveDocument() ? KindOfViewType(host->GetActiveViewType()) : k_nNothing;
    if (force || kind != m_nKind) ShowInstructions(kind);
}

void CZhiLingTreeModel::OnEditorViewActivated(int viewType)
{
    // The argument only decides whether to update; the kind itself is asked from the host again.
    if (viewType == 0 || viewType == 1 || viewType == 2) UpdateInstructionTree(false);
}

std::string CZhiLingTreeModel::ItemText(int group, int item) const
{
    if (group < 0 || group >= static_cast<int>(m_groups.size())) return {};
    const structGroup& g = m_groups[static_cast<size_t>(group)];
    // Any negative item means the group, but the group index must already be in range.
    if (item < 0) return g.strCaption;
    return item < static_cast<int>(g.items.size()) ? g.items[static_cast<size_t>(item)] : std::string();
}

std::string CZhiLingTreeModel::name(int group, int item) const
{
    // A group yields an empty name here, so its caption can never be inserted or dropped as an
    // instruction.
    return item < 0 ? std::string() : InstructionName(ItemText(group, item));
}

bool CZhiLingTreeModel::CanDrop(int group, int item, int x, int y) const
{
    const std::string instruction = name(group, item);
    IDocumentHost* host = m_app.DocumentHost();
    CMDIDocBase* document = host ? host->ActiveDocument() : nullptr;
    return !instruction.empty() && document && document->CanDropInstruction(instruction, x, y);
}

bool CZhiLingTreeModel::Drop(int group, int item, int x, int y) const
{
    const std::string instruction = name(group, item);
    IDocumentHost* host = m_app.DocumentHost();
    CMDIDocBase* document = host ? host->ActiveDocument() : nullptr;
    if (instruction.empty() || !document) return false;
    document->DropInstruction(instruction, x, y);
    return true;
}

bool CZhiLingTreeModel::Insert(int group, int item) const
{
    const std::string instruction = name(group, item);
    IDocumentHost* host = m_app.DocumentHost();
    CMDIDocBase* document = host ? host->ActiveDocument() : nullptr;
    if (instruction.empty() || !document) return false;
    document->InsertInstruction(instruction);
    // The double-click left the focus in the tree; this hands it back to the document's window.
    host->FocusActiveChildFrame();
    return true;
}

std::string CZhiLingTreeModel::HelpKeyword(int group, int item) const
{
    return item < 0 ? ItemText(group, -1) : name(group, item);
}

// CWorkSpaceTreeCtrl: the nodes, the skeleton and the following of the project.

#include "WorkSpaceTreeCtrl.h"

#include "sysblock/SysBlockPages.h"
#include "TarvikApp.h"

#include "model/DCenter.h"
#include "model/DisplayModel.h"
#include "model/FileProp.h"
#include "model/StringTable.h"
#include "model/VarTable.h"
#include "platform/PathUtil.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"

#include <algorithm>
#include <cctype>

namespace {

// An entry needs both a program language and a program type. The type test is a range, so it
// relies on every type between k_nProgMain and k_nProgInterrupt being a program. The check guards
// insertion only: an item already in the tree gets its caption updated without it.
bool isProgram(const structFileProp& entry)
{
    return (entry.FileType == k_nFileIL || entry.FileType == k_nFileLD || entry.FileType == k_nFileSFC)
        && entry.ProgType >= k_nProgMain && entry.ProgType <= k_nProgInterrupt;
}

// Captions compared with ASCII letters folded; the bytes of other characters
// (UTF-8 sequences) are compared as they are, so no sequence is split.
int compareNoCase(const std::string& a, const std::string& b)
{
    // Only the common length is compared byte by byte, and the shorter text wins a tie. "Sub1" and
    // "SUB10" fold equal over four bytes, then 4 < 5 gives -1.
    const size_t n = std::min(a.size(), b.size());
    auto fold = [](char c) {
        // The cast comes first because tolower is undefined for negative values other than EOF,
        // and char may be signed.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x80 ? std::tolower(u) : static_cast<int>(u);
    };
    for (size_t i = 0; i < n; ++i) {
        const int x = fold(a[i]), y = fold(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string screenText(const structFileProp& entry)
{
    return "(ID=" + std::to_string(entry.POUID) + ")" + entry.Caption;
}

// A table without a name still needs a visible label, so it gets a string from the string table.
std::string tableText(const structGVTTableInfo& table)
{
    return table.strName.empty() ? g_fLoadString(63459) : table.strName;
}

} // namespace

// Each node is its own heap object, so growing, sorting or rotating the children moves only the
// owning pointers. The raw pointers kept in m_nodes, m_pSelected and pParent therefore hold until
// the node itself is destroyed. The revision is not bumped here; the tree control does that.
structTreeNode* structTreeNode::Append(std::string text, int image, int data)
{
    auto node = std::make_unique<structTreeNode>();
    node->strText = std::move(text);
    node->nImage = image;
    node->nData = data;
    node->pParent = this;
    children.push_back(std::move(node));
    return children.back().get();
}

structTreeNode* structTreeNode::InsertFirst(std::string text, int image, int data)
{
    Append(std::move(text), image, data);
    // Moves the new last child to the front and keeps the order of the others: [A, B, N] becomes
    // [N, A, B].
    std::rotate(children.begin(), children.end() - 1, children.end());
    return children.front().get();
}

int structTreeNode::IndexOf(const structTreeNode* child) const
{
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == child) return static_cast<int>(i);
    return -1;
}

// A null host is replaced by the member m_noHost, whose methods do nothing, so m_pHost can be
// called without a null check. Only the address of m_noHost is taken, so it doesn't matter that it
// is constructed after m_pHost.
CWorkSpaceTreeCtrl::CWorkSpaceTreeCtrl(CTarvikApp& app, IProjectTreeHost* host)
    : m_app(app), m_pHost(host ? host : &m_noHost)
{
}

// Encryption takes precedence over the program type, so an encrypted main program shows
// k_nImgCrypted. Types other than main and subroutine fall through to the interrupt image.
int CWorkSpaceTreeCtrl::ProgramImage(const structFileProp& entry)
{
    if (entry.bCrypted) return k_nImgCrypted;
    switch (entry.ProgType) {
    case k_nProgMain: return k_nImgMain;
    case k_nProgSubroutine: return k_nImgSub;
    default: return k_nImgInt;
    }
}

bool CWorkSpaceTreeCtrl::isLcdModel() const
{
    std::string model;
    return m_app.GetPLCType(model) && g_fIsDisplayModel(model);
}

void CWorkSpaceTreeCtrl::RefreshTree()
{
    if (!m_bSkeletonBuilt) {
        BuildSkeleton();
        // Set only after BuildSkeleton, because that calls ClearTree, which resets the flag.
        m_bSkeletonBuilt = true;
    }
    SyncWithProject();
}

void CWorkSpaceTreeCtrl::ClearTree()
{
    // The root owns the whole tree, so every raw pointer into it must be dropped in the same step.
    m_pRoot.reset();
    std::fill(std::begin(m_nodes), std::end(m_nodes), nullptr);
    m_pSelected = nullptr;
    m_bSkeletonBuilt = false;
    m_bLabelEdit = false;
    touch();
}

// The order of the Append calls is the order on screen; the EnumNode values only index m_nodes.
// Nodes that stand for no file yet carry -1, and FillFromFileList later puts file ids into some of
// them.
bool CWorkSpaceTreeCtrl::BuildSkeleton()
{
    ClearTree();
    m_pRoot = std::make_unique<structTreeNode>();
    m_pRoot->strText = g_fLoadString(62192);
    m_pRoot->nImage = k_nImgProject;
    structTreeNode* root = m_pRoot.get();
    m_nodes[k_nRoot] = root;
    m_nodes[k_nPrograms] = root->Append(g_fLoadString(62191), k_nImgPrograms, -1);
    m_nodes[k_nGVT] = root->Append(g_fLoadString(62190), k_nImgGVTNode, -1);
    m_nodes[k_nDataBlock] = root->Append(g_fLoadString(62186), k_nImgDataBlock, -1);
    m_nodes[k_nSysBlock] = root->Append(g_fLoadString(62187), k_nImgSysBlock, -1);
    // The pages depend on the project's hardware, so without a centre the system block stays
    // empty. Their data is 0 until the file list is followed.
    if (CDCenter* center = m_app.GetDCenter())
        for (unsigned page : g_fSystemBlockPages(center->GetModCharacter(), center->GetHardwareLexer()))
            m_nodes[k_nSysBlock]->Append(g_fLoadString(page), k_nImgPage, 0);
    m_nodes[k_nXRefGroup] = root->Append(g_fLoadString(62836), k_nImgXRefGroup, -1);
    m_nodes[k_nXRefTable] = m_nodes[k_nXRefGroup]->Append(g_fLoadString(62188), k_nImgXRef, -1);
    m_nodes[k_nUsage] = m_nodes[k_nXRefGroup]->Append(g_fLoadString(62837), k_nImgXRef, -1);
    m_nodes[k_nMonitor] = root->Append(g_fLoadString(62189), k_nImgMonitorNode, -1);
    m_nodes[k_nWizards] = root->Append(g_fLoadString(63359), k_nImgWizards, -1);
    for (const std::string& name : m_pHost->WizardNames()) m_nodes[k_nWizards]->Append(name, k_nImgWizard, -1);
    m_nodes[k_nComm] = root->Append(g_fLoadString(63360), k_nImgComm, -1);
    m_nodes[k_nComm]->Append(g_fLoadString(63361), k_nImgComm, -1);
    root->bExpanded = true;
    // On other models these three entries stay null, so code that uses them must test the pointer
    // first.
    if (isLcdModel()) {
        m_nodes[k_nLcdSettings] = root->Append(g_fLoadString(63420), k_nImgLcd, -1);
        m_nodes[k_nScreens] = m_nodes[k_nLcdSettings]->Append(g_fLoadString(63419), k_nImgScreen, -1);
        m_nodes[k_nSysSettings] = m_nodes[k_nLcdSettings]->Append(g_fLoadString(63413), k_nImgLcdConfig, -1);
    }
    SyncWithProject();
    if (m_nodes[k_nLcdSettings]) {
        m_nodes[k_nLcdSettings]->bExpanded = true;
        m_nodes[k_nScreens]->bExpanded = true;
    }
    touch();
    return true;
}

// Equal text leaves the revision alone, which spares the view a full rebuild on each refresh.
void CWorkSpaceTreeCtrl::setText(structTreeNode* node, const std::string& text)
{
    if (node->strText == text) return;
    node->strText = text;
    touch();
}

structTreeNode* CWorkSpaceTreeCtrl::FindFileItem(int fileId)
{
    if (!m_pRoot) return nullptr;
    // Only parents whose children may carry file ids are searched. Global tables and system block
    // pages are left out because their data are table ids and positions, which could equal a file
    // id. Do not pass -1: it would match a fixed node that has no file yet.
    std::vector<structTreeNode*> parents = {m_nodes[k_nRoot], m_nodes[k_nPrograms], m_nodes[k_nMonitor]};
    if (m_nodes[k_nScreens] && isLcdModel()) parents.push_back(m_nodes[k_nScreens]);
    for (structTreeNode* parent : parents)
        for (auto& child : parent->children)
            if (child->nData == fileId) return child.get();
    return nullptr;
}

void CWorkSpaceTreeCtrl::SyncWithProject()
{
    // Both the skeleton and a file list are required, since the steps below use them unchecked.
    if (!m_pRoot || !m_app.GetFileList()) return;
    const std::string name = platform::g_fFileNameOf(m_app.GetProjectFilePath());
    // Without a project path the root keeps its current text. Otherwise file name "Pump" and model
    // "M" give "Pump ( M )".
    if (!name.empty()) {
        std::string model;
        m_app.GetPLCType(model);
        setText(m_nodes[k_nRoot], name + " ( " + model + " )");
    }
    FillFromFileList();
    SortPrograms();
    PruneItems();
}

// Adds and updates items but removes none; PruneItems does that. Running it again is harmless,
// because existing items are found by id and only their text is set.
void CWorkSpaceTreeCtrl::FillFromFileList()
{
    // The model can be a display model while the skeleton has no screen nodes, so both are tested.
    const bool lcd = isLcdModel() && m_nodes[k_nScreens];
    for (const structFileProp& entry : *m_app.GetFileList()) {
        switch (entry.FileType) {
        case k_nFileIL:
        case k_nFileLD:
        case k_nFileSFC:
            if (structTreeNode* item = FindFileItem(entry.nFileID)) {
                setText(item, entry.Caption);
            } else if (isProgram(entry)) {
                // The position is provisional, as SortPrograms orders the list afterwards.
                m_nodes[k_nPrograms]->InsertFirst(entry.Caption, ProgramImage(entry), entry.nFileID);
                touch();
            }
            break;
        case k_nFileGVT:
            // One file entry stands for all global tables, so items are matched by table id
            // instead of file id.
            if (CDCenter* center = m_app.GetDCenter()) {
                structTreeNode* node = m_nodes[k_nGVT];
                for (const structGVTTableInfo& table : center->GetGVTList()->Tables()) {
                    if (table.nID == -1) continue;
                    auto it = std::find_if(node->children.begin(), node->children.end(),
                                           [&](auto& c) { return c->nData == table.nID; });
                    if (it != node->children.end()) {
                        setText(it->get(), tableText(table));
                    } else {
                        node->Append(tableText(table), k_nImgSysBlock, table.nID);
                        touch();
                    }
                }
                node->bExpanded = true;
            }
            break;
        // Only the item data changes, neither text nor shape, so the revision stays as it is.
        case k_nFileDataBlock: m_nodes[k_nDataBlock]->nData = entry.nFileID; break;
        case k_nFileSysBlock: {
            int position = 0;
            // Pages hold their position, not the file id: three pages get 0, 1 and 2.
            for (auto& page : m_nodes[k_nSysBlock]->children) page->nData = position++;
            break;
        }
        case k_nFileMonitor:
            if (structTreeNode* item = FindFileItem(entry.nFileID)) {
                setText(item, entry.Caption);
            } else {
                m_nodes[k_nMonitor]->Append(entry.Caption, k_nImgMonitor, entry.nFileID);
                touch();
            }
            break;
        case k_nFileCrossRef: m_nodes[k_nXRefTable]->nData = entry.nFileID; break;
        case k_nFileUsage: m_nodes[k_nUsage]->nData = entry.nFileID; break;
        case k_nFileLcdScreen:
            if (!lcd) break;
            if (structTreeNode* item = FindFileItem(entry.nFileID)) {
                setText(item, screenText(entry));
            } else {
                m_nodes[k_nScreens]->Append(screenText(entry), k_nImgScreen, entry.nFileID);
                touch();
            }
            break;
        case k_nFileLcdConfig:
            if (lcd) m_nodes[k_nSysSettings]->nData = entry.nFileID;
            break;
        default: break;
        }
    }
}

// Orders by program type first, then by caption without case, so an interrupt "a" comes after a
// subroutine "Z". Nodes don't store their type, so the comparison looks up both entries by file
// id.
void CWorkSpaceTreeCtrl::SortPrograms()
{
    structTreeNode* programs = m_nodes[k_nPrograms];
    if (!programs) return;
    auto before = [this](const std::unique_ptr<structTreeNode>& a, const std::unique_ptr<structTreeNode>& b) {
        structFileProp x, y;
        if (!m_app.GetFileProp(a->nData, x) || !m_app.GetFileProp(b->nData, y)) return false;
        if (x.ProgType != y.ProgType) return x.ProgType < y.ProgType;
        return compareNoCase(x.Caption, y.Caption) < 0;
    };
    // The check avoids bumping the revision when the order is already right. The stable sort keeps
    // items with equal type and caption in their present order.
    if (!std::is_sorted(programs->children.begin(), programs->children.end(), before)) {
        std::stable_sort(programs->children.begin(), programs->children.end(), before);
        touch();
    }
    programs->bExpanded = true;
}

// Accepts a null parent, as the screens node may not exist. The selection is cleared before its
// node is destroyed; testing the child alone is enough because the lists pruned here hold only
// leaves.
void CWorkSpaceTreeCtrl::deleteChildIf(structTreeNode* parent,
                                       const std::function<bool(const structTreeNode&)>& test)
{
    if (!parent) return;
    auto& list = parent->children;
    for (auto it = list.begin(); it != list.end();) {
        if (test(**it)) {
            if (m_pSelected == it->get()) m_pSelected = nullptr;
            it = list.erase(it);
            touch();
        } else {
            ++it;
        }
    }
}

void CWorkSpaceTreeCtrl::PruneItems()
{
    auto noEntry = [this](const structTreeNode& node) {
        structFileProp entry;
        return !m_app.GetFileProp(node.nData, entry);
    };
    deleteChildIf(m_nodes[k_nPrograms], noEntry);
    deleteChildIf(m_nodes[k_nMonitor], noEntry);
    CDCenter* center = m_app.GetDCenter();
    // Tables are checked against the centre's table list, not the file list. Without a centre
    // every table item is removed.
    deleteChildIf(m_nodes[k_nGVT], [center](const structTreeNode& node) {
        return !center || !center->GetGVTList()->isExistGVTFileID(node.nData);
    });
    if (isLcdModel()) deleteChildIf(m_nodes[k_nScreens], noEntry);
}

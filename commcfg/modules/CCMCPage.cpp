#include "commcfg/modules/CCMCPage.h"

#include "model/SysBlockData.h"
#include "platform/Registry.h"

namespace {

constexpr uint16_t k_types[] = {COMMMODAL_PROFIBUS, COMMMODAL_SERIAL, COMMMODAL_CANOPEN, COMMMODAL_CORVANE,
                                COMMMODAL_JNV,      COMMMODAL_CANBUS};

} // namespace

CCMCPage::CCMCPage(const structModCharacter& features, CSysBlockData* block, IHWLexer* hardware,
                   structEdsFolders folders)
    : m_features(features), m_pBlock(block), m_pHardware(hardware), m_folders(std::move(folders))
{
}

EdsFileMap& CCMCPage::LoadEdsFiles()
{
    m_scan = g_fLoadEdsFolders(m_folders, m_catalogue);
    return m_catalogue;
}

std::string CCMCPage::TakeEdsNotice() { return g_fTakeEdsNotice(m_scan, platform::CRegistry::CurrentUser()); }

std::string CCMCPage::TypeText(uint16_t type)
{
    switch (type) {
    case COMMMODAL_PROFIBUS: return "Profibus模块";
    case COMMMODAL_SERIAL: return "485通信模块";
    case COMMMODAL_CANOPEN: return "CANopen 模块";
    case COMMMODAL_CORVANE: return "Corvane专用";
    case COMMMODAL_JNV: return "JNV";
    case COMMMODAL_CANBUS: return "CANBUS模块";
    default: return {};
    }
}

std::vector<std::string> CCMCPage::TypeList() const
{
    if (m_features.SerialQXNW != 0)
        return {TypeText(COMMMODAL_JNV)};
    std::vector<std::string> list{TypeText(COMMMODAL_PROFIBUS)};
    if (m_features.Support485Modal != 0)
        list.push_back(TypeText(COMMMODAL_SERIAL));
    if (m_features.SupportCanOpenModal != 0)
        list.push_back(TypeText(COMMMODAL_CANOPEN));
    list.push_back(TypeText(COMMMODAL_CORVANE));
    if (m_features.SupportComJNV != 0)
        list.push_back(TypeText(COMMMODAL_JNV));
    if (m_features.SupportComCanSerial != 0)
        list.push_back(TypeText(COMMMODAL_CANBUS));
    return list;
}

void CCMCPage::Load(const structSysBlockInfo&)
{
    CCommModals modules;
    std::string bytes;
    m_bDamaged = false;
    m_strDamaged.clear();
    if (m_pBlock && m_pBlock->GetRecord(k_strCommModalsRecord, bytes) && !g_fReadCommModals(bytes, modules)) {
        m_bDamaged = true;
        m_strDamaged = std::move(bytes);
    }
    m_beyond.clear();
    for (int row = 0; row < k_nRows; ++row)
        m_rows[row].reset();
    for (size_t i = 0; i < modules.size(); ++i) {
        if (i < k_nRows)
            m_rows[i] = std::move(modules[i]);
        else
            m_beyond.push_back(std::move(modules[i]));
    }
}

void CCMCPage::SetRowType(int row, const std::string& text)
{
    if (row < 1 || row > k_nRows)
        return;
    m_rows[row - 1].reset();
    for (uint16_t type : k_types)
        if (!text.empty() && text == TypeText(type))
            m_rows[row - 1] = g_fNewCommModal(type);
}

CCommModalBase* CCMCPage::Module(int row) const
{
    return row >= 1 && row <= k_nRows ? m_rows[row - 1].get() : nullptr;
}

std::optional<structPageError> CCMCPage::Validate() const
{
    int count = static_cast<int>(m_beyond.size());
    bool serial = false;
    for (int row = 1; row <= k_nRows; ++row)
        if (CCommModalBase* module = Module(row)) {
            ++count;
            serial = serial || module->m_wType == COMMMODAL_SERIAL;
        }
    for (const auto& module : m_beyond)
        serial = serial || module->m_wType == COMMMODAL_SERIAL;
    if (serial && count > 1)
        return structPageError{63259, {}, -1};
    for (int i = 1; i < k_nRows; ++i)
        for (int j = i + 1; j <= k_nRows; ++j) {
            const CCommModalBase* a = Module(i);
            const CCommModalBase* b = Module(j);
            if (a && b && a->m_wID == b->m_wID && a->m_wType == b->m_wType)
                return structPageError{63253, {j, i}, 1, j};
        }
    return std::nullopt;
}

void CCMCPage::Store(structSysBlockInfo&) const
{
    if (!m_pBlock)
        return;
    CCommModals list;
    for (int row = 1; row <= k_nRows; ++row)
        if (CCommModalBase* module = Module(row))
            list.push_back(g_fCloneCommModal(*module));
    for (const auto& module : m_beyond)
        list.push_back(g_fCloneCommModal(*module));
    if (m_bDamaged)
        m_pBlock->SetRecord(std::string(k_strCommModalsRecord) + k_strDamagedSuffix, m_strDamaged);
    m_pBlock->SetRecord(k_strCommModalsRecord, g_fCommModalsBytes(list));
}

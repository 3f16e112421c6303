#include "sysblock/modules/InnerADPTDAPage.h"

CInnerADPTDAPage::CInnerADPTDAPage(std::string libraryFile, IHWLexer* hardware, SpecReaderMaker makeReader)
    : m_strLibraryFile(std::move(libraryFile)), m_pHardware(hardware), m_makeReader(std::move(makeReader))
{
}

void CInnerADPTDAPage::Load(const structSysBlockInfo& info)
{
    if (!m_pReader && m_makeReader)
        m_pReader.reset(m_makeReader(m_strLibraryFile));
    std::unique_ptr<SpecModal> made;
    const SpecModal* record = info.SpecModals.Lookup(k_nAddress);
    if (!record && m_pReader) {
        made = std::make_unique<SpecModal>(k_strModule, k_nChannels);
        if (m_pReader->GetModuleDefine(made.get()))
            record = made.get();
    }
    m_pModel = std::make_unique<CInnerADModel>(record, m_pReader.get(), m_pHardware);
    m_openError = m_pModel->Open();
}

std::optional<structPageError> CInnerADPTDAPage::Validate() const
{
    // A page that could not load has nothing to store.
    if (!m_pModel || !m_pModel->IsLoaded())
        return std::nullopt;
    return m_pModel->OnOK();
}

void CInnerADPTDAPage::Store(structSysBlockInfo& info) const
{
    if (m_pModel && m_pModel->IsLoaded() && m_pModel->Record())
        info.SpecModals.SetAt(k_nAddress, std::make_unique<SpecModal>(*m_pModel->Record()));
}

#pragma once
// CInnerADPTDAPage: the built-in analog page "模拟量及温控配置" of the models
// whose hardware definition states built-in analog channels. It edits a copy
// of the built-in module at address 16 of the special-module map; when the
// map has none, the page makes it from the model's "KE-Inner" definition.
// Without such a record (the definitions lack it) the page stays disabled
// and OK leaves the map as it was.

#include "model/StringIds.h"
#include "sysblock/SysBlockPage.h"
#include "sysblock/modules/InnerADModel.h"
#include "sysblock/modules/ModuleDefinitionReader.h"

#include <memory>
#include <string>

class IHWLexer;

class CInnerADPTDAPage : public CSysBlockPage {
public:
    static constexpr uint16_t k_nAddress = 16;
    static constexpr const char* k_strModule = defs::k_strBuiltInAnalogModule;
    static constexpr size_t k_nChannels = 10;

    CInnerADPTDAPage(std::string libraryFile, IHWLexer* hardware, SpecReaderMaker makeReader = g_fCreateSpecModalReader);

    unsigned CaptionId() const override { return k_nIdsPageBuiltInAnalog; }
    std::set<EnumSysBlockPart> Parts() const override { return {SBPART_SPECMODULES}; }
    void Load(const structSysBlockInfo& info) override;
    std::optional<structPageError> Validate() const override;
    void Store(structSysBlockInfo& info) const override;
    void Defaults() override {}

    // The page's logic (null before Load); the message of a failed opening.
    CInnerADModel* Model() const { return m_pModel.get(); }
    const std::optional<structPageError>& OpenError() const { return m_openError; }

private:
    std::string m_strLibraryFile;
    IHWLexer* m_pHardware;
    SpecReaderMaker m_makeReader;
    SpecReaderPtr m_pReader;
    std::unique_ptr<CInnerADModel> m_pModel;
    std::optional<structPageError> m_openError;
};

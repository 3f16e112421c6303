#pragma once
// CInnerADModel: the built-in analog module of QX310KA, KD, KAN and KAT
// (the record "KE-Inner" at address 16) as the built-in analog page edits
// it: the analog input and output areas of the analog module dialog and a
// temperature area with the thermocouple dialog's calibration. The model
// library's name tells which channels are which.

#include "sysblock/modules/ModuleDlg.h"

#include <string>

class CInnerADModel : public CModuleDlg {
public:
    enum EnumLayout { LAYOUT_NONE, LAYOUT_KA, LAYOUT_KAN, LAYOUT_KAT };

    CInnerADModel(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware, const std::string& libraryFile);

    // The layout of a model library's file name.
    static EnumLayout LayoutOf(const std::string& libraryFile);
    EnumLayout Layout() const { return m_eLayout; }
    // The temperature area's defaults: standard points and sample count.
    int TempLow() const { return 0; }
    int TempHigh() const { return m_eLayout == LAYOUT_KAT ? 12000 : 6000; }
    static constexpr int k_nTempSamples = 8;

protected:
    bool LoadDefinitions() override;
    void LoadModuleExtra() override;
    void StoreModuleExtra() override;
    Error CheckChannelExtra(const structSection& section) override;

private:
    EnumLayout m_eLayout;
    size_t m_nInputs = 0;
};

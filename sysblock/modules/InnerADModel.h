#pragma once
// CInnerADModel: the built-in analog module of a model (the record
// "KE-Inner" at address 16) as the built-in analog page edits it: the analog
// input and output areas of the analog module dialog and a temperature area
// with the thermocouple dialog's calibration. The model's hardware
// definition tells which channels are which ("BuiltInAnalog"); a model whose
// definition states none has no channels here.

#include "defs/ModelFacts.h"
#include "sysblock/modules/ModuleDlg.h"

class CInnerADModel : public CModuleDlg {
public:
    CInnerADModel(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware);

    // The channels as the model's definition states them.
    const defs::structBuiltInAnalog& Channels() const { return m_channels; }
    // The temperature area's defaults: standard points and sample count
    // (thermocouples measure up to 1200.0 degrees, resistance thermometers
    // up to 600.0).
    int TempLow() const { return 0; }
    int TempHigh() const { return m_channels.bThermocouples ? 12000 : 6000; }
    static constexpr int k_nTempSamples = 8;

protected:
    bool LoadDefinitions() override;
    void LoadModuleExtra() override;
    void StoreModuleExtra() override;
    Error CheckChannelExtra(const structSection& section) override;

private:
    defs::structBuiltInAnalog m_channels;
    size_t m_nInputs = 0;
};

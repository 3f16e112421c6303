#pragma once
// CMoniADDASet: the analog input/output module dialog (types 0 to 2): the
// conversion speed and three D registers of the module, and per input and
// per output channel its mode, scaling and D registers.

#include "sysblock/modules/ModuleDlg.h"

class CMoniADDASet : public CModuleDlg {
public:
    CMoniADDASet(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware);

    // The input and output areas, which the built-in analog page shares.
    static structSection InputSection(size_t first, size_t count);
    static structSection OutputSection(size_t first, size_t count);
    // Their controls, into a dialog.
    static void AddInputControls(CModuleDlg& dlg);
    static void AddOutputControls(CModuleDlg& dlg);
    // The speed combo's items: "自动" (unused), "普通", "高速".
    static void AddSpeedCombo(CModuleDlg& dlg);
    // Sample count, zero point and maximum from the definition.
    static void SetAnalogDefaults(CModuleDlg& dlg, int low, int high, int samples);

    static constexpr const char* k_strNote =
        "说明：\n1、如果需要使用模块内置的默认值，请将对应项设为空或“自动”\n2、前面有“D”标记的表示该项对应主模块 D 寄存器地址";

protected:
    bool LoadDefinitions() override;
    void LoadModuleExtra() override;
    void StoreModuleExtra() override;

    size_t m_nInputs = 0;

    friend class CInnerADModel;
    // The speed combo from and into BFMTransSpeed.
    static void LoadSpeed(CModuleDlg& dlg, const SpecModal& record, bool inputs);
    static void StoreSpeed(const CModuleDlg& dlg, SpecModal& record, bool inputs);
};

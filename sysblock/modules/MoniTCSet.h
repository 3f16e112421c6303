#pragma once
// CMoniTCSet: the thermocouple and resistance-thermometer module dialog
// (types 3 and 4): per channel the temperature mode, sample averaging, D
// registers of the measured values and a two-point calibration.

#include "sysblock/modules/ModuleDlg.h"

class CMoniTCSet : public CModuleDlg {
public:
    CMoniTCSet(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware);

    // The calibration fields of a temperature area: standard 1, standard 2,
    // measured 1, measured 2 over [low - 1000, high + 1000], defaulting to
    // low, high, low, high on every change to an open mode.
    static void SetCalibration(structSection& section, const int ids[4], int low, int high);

protected:
    bool LoadDefinitions() override;
    void LoadModuleExtra() override;
    Error CheckChannelExtra(const structSection& section) override;
};

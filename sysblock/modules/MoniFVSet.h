#pragma once
// CMoniFVSet: the frequency/voltage detection module dialog (type 5): per
// input channel the mode, digital scaling, the accepted frequency band and
// effective-value band, and the D registers of the measured values.

#include "sysblock/modules/ModuleDlg.h"

class CMoniFVSet : public CModuleDlg {
public:
    CMoniFVSet(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware);

protected:
    bool LoadDefinitions() override;
};

#pragma once
// CMoniWTSet: the weighing module dialog (type 10): per input channel its
// state, the weighing parameters and the D registers of the weight, the
// command word and the raw AD value (a double word).

#include "sysblock/modules/ModuleDlg.h"

class CMoniWTSet : public CModuleDlg {
public:
    CMoniWTSet(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware);
};

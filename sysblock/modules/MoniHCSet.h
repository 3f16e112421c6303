#pragma once
// CMoniHCSet: the high-speed counter module dialog (type 7): seven module
// items and per counting channel five double-word values, each on a D
// register and the one after it. It reads no definition beyond the record.

#include "sysblock/modules/ModuleDlg.h"

class CMoniHCSet : public CModuleDlg {
public:
    CMoniHCSet(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware);
};

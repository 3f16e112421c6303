#pragma once
// CMoniLCSet: the temperature-control module dialog (type 6): module items
// and per channel seven items, each mapped onto a D register. It reads no
// definition beyond the record.

#include "sysblock/modules/ModuleDlg.h"

class CMoniLCSet : public CModuleDlg {
public:
    CMoniLCSet(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware);
};

#pragma once
// CReadDelemLogic: the backup of D register values into a ".dval" file. OK
// checks the range against the model's D range, reads the registers from
// the PLC (waiting) and, once they were read, writes the file. The file is
// written whole and atomically after a good read, so a failed read or a
// range error never empties an existing backup.

#include <string>

class IHWLexer;

class CReadDelemLogic {
public:
    explicit CReadDelemLogic(IHWLexer* hardware);

    std::string m_strPath = "c:\\elemvalue.dval";
    unsigned m_nStart = 0;
    unsigned m_nEnd = 0;
    unsigned Lower() const { return m_nLower; }
    unsigned Upper() const { return m_nUpper; }

    // True when the backup was written (the dialog closes).
    bool OnOK();

private:
    unsigned m_nLower = 0;
    unsigned m_nUpper = 0;
};

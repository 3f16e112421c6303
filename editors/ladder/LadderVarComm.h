#pragma once
// CLadderVarComm: the rows and the checks of the variable comment dialog,
// without widgets. One row per operand of the caret's instruction that can
// carry a variable of the global variable table (constants, strings, LM and
// V elements, bits of words and repeats are left out). An element that
// already has an entry shows its name and table, both fixed; only its
// comment can change. Entering checks every row in order against the list
// as the earlier rows leave it, and changes the real list only when every
// row passed: a refusal leaves the list as it was, so Cancel afterwards
// takes nothing back because nothing was given.

#include <functional>
#include <string>
#include <vector>

class CGVTList;

class CLadderVarComm {
public:
    struct structRow {
        std::string strElement;
        std::string strName;
        std::string strComment;
        std::string strTable;       // the table's display name
        bool bNameEditable = true;  // false when the element already has an entry
        bool bTableEditable = true;
    };
    struct structOutcome {
        bool bOk = true;
        int nRow = -1;              // the refused row (from 0)
        bool bTableMissing = false; // the refusal concerns the row's table
        std::string strMessage;
    };

    // The operands and their constant flags of the verified instruction.
    static std::vector<structRow> BuildRows(const std::vector<std::string>& operands,
                                            const std::vector<uint16_t>& constFlags, const CGVTList& list);
    // The names of the tables, the default table first as "默认变量表".
    static std::vector<std::string> TableNames(const CGVTList& list);
    // Checks every row and, when all pass, enters them into the list.
    static structOutcome Enter(const std::vector<structRow>& rows, CGVTList& list,
                               const std::function<bool(const std::string&)>& isKeyword);
    // The default table's display name.
    static std::string DefaultTableName();
};

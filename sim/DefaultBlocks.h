#pragma once
// The built-in blocks that replace a missing or damaged stored block: an
// empty program, the factory system block of each model code, and empty
// data, POU-table, variable-table and data-source blocks.

#include <cstdint>
#include <string>

namespace sim {

class CDefaultBlocks {
public:
    CDefaultBlocks();
    // Chooses the blocks of a layout code (10, 20, 110, 201). Another code
    // keeps the program, system and data-source blocks chosen before.
    void Select(uint16_t modelCode);
    // The block of a number, empty when there is none for the model.
    const std::string& Block(uint16_t number) const;

    // The factory system block of a layout: 'A' (212 bytes), 'B' (152), 'C' (216).
    static std::string SystemBlock(char layout);
    // The records of the model's own factory system block, which replace the
    // built-in ones of the layout from the next Select on; empty: the built-in.
    void SetSystemRecords(std::string records) { m_strSystemRecords = std::move(records); }

private:
    // The system block of a layout: the model's records, else the built-in block.
    std::string System(char layout) const;

    std::string m_strProgram;
    std::string m_strSystem;
    std::string m_strSystemRecords;
    std::string m_strData;
    std::string m_strPou;
    std::string m_strVariables;
    std::string m_strDataSource;
    std::string m_strNone;
};

} // namespace sim

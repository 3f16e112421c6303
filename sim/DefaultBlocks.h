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

private:
    std::string m_strProgram;
    std::string m_strSystem;
    std::string m_strData;
    std::string m_strPou;
    std::string m_strVariables;
    std::string m_strDataSource;
    std::string m_strNone;
};

} // namespace sim

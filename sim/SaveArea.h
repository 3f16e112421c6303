#pragma once
// Initial D values from the data block (flash block 8), loaded at STOP->RUN
// and by the reset command when the system block asks for it.

namespace sim {

class CExecUCode;

class CSaveArea {
public:
    // Layout codes 10, 110, 201: a layout-2 block holds a bitmap of the D
    // area and the values of the marked registers; code 20: pairs of
    // register number and value. Values that would leave the block or the
    // D area are skipped.
    static void Restore(CExecUCode& engine);
};

} // namespace sim

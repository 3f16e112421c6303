/*
 * Fills D registers from the data block held in flash. A missing block, or one that fails the
 * intact check, leaves the registers alone; otherwise the layout code decides whether the values
 * follow a bitmap or come as pairs of register and value. Running into the end of the data stops
 * the load, and registers set by then keep their new values.
 */
#include "sim/SaveArea.h"

#include "sim/ExecUCode.h"
#include "sim/FlashBlock.h"

namespace sim {

void CSaveArea::Restore(CExecUCode& engine)
{
    stPLCFlash* flash = engine.Flash();
    if (!flash || !flash->block8)
        return;
    const uint8_t* block = flash->block8;
    if (!g_fBlockIntact(block, flash->capacity[2]))
        return;
    const size_t length = g_fBlockLength(block, flash->capacity[2]);
    const size_t end = length - 4;
    CPLCElems& elems = engine.Elems();
    const unsigned dCount = static_cast<unsigned>(elems.D_RANG());
    switch (elems.LayoutCode()) {
    case 10:
    case 110:
    case 201: {
        if (g_fReadBE16(block + 4) != 2)
            return;
        // Rounds up to whole 16-bit words: 20 registers need 2 words, so the values begin 4 bytes
        // after the head.
        const size_t words = (dCount + 15) / 16;
        size_t value = k_nBlockHeadSize + 2 * words;
        if (value > end)
            return;
        for (unsigned w = 0; w < words; ++w) {
            const uint16_t bits = g_fReadBE16(block + k_nBlockHeadSize + 2 * w);
            for (unsigned b = 0; b < 16; ++b) {
                // A clear bit has no stored value, so the read position stays put; bit 3 of word 1
                // stands for register 19.
                if (!(bits & (1u << b)))
                    continue;
                if (value + 2 > end)
                    return;
                const unsigned reg = w * 16 + b;
                if (reg < dCount)
                    elems.Set_D(reg, g_fReadBE16(block + value));
                value += 2;
            }
        }
        break;
    }
    case 20: {
        const size_t pairs = length >= 28 ? (length - 28) / 4 : 0;
        for (size_t i = 0; i < pairs; ++i) {
            const size_t at = k_nBlockHeadSize + 4 * i;
            if (at + 4 > end)
                return;
            const uint16_t reg = g_fReadBE16(block + at);
            if (reg < dCount)
                elems.Set_D(reg, g_fReadBE16(block + at + 2));
        }
        break;
    }
    default:
        break;
    }
}

} // namespace sim

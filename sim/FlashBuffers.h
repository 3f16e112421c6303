/*
 * Allocates zero-filled buffers for the blocks and the save image and publishes their addresses
 * and capacities through the flash member. Store and Buffer reach the block buffers by block
 * number, and whatever they change is seen through flash at once, since both refer to the same
 * memory.
 */
#pragma once
// Buffers of a flash image owned in one place, for a host (and tests) that
// keep the image in memory.

#include "sim/SimTypes.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace sim {

class CFlashBuffers {
public:
    static constexpr uint32_t k_nProgramCapacity = 64 * 1024;
    static constexpr uint32_t k_nBlockCapacity = 8 * 1024;
    static constexpr uint32_t k_nSaveCapacity = 64 * 1024;

    CFlashBuffers()
        : m_program(k_nProgramCapacity), m_system(k_nBlockCapacity), m_data(k_nProgramCapacity),
          m_source(k_nProgramCapacity), m_pou(k_nBlockCapacity), m_variables(k_nProgramCapacity),
          m_save(k_nSaveCapacity)
    {
        flash.block1 = m_program.data();
        flash.block2 = m_system.data();
        flash.block8 = m_data.data();
        flash.block31 = m_source.data();
        flash.block4 = m_pou.data();
        flash.block16 = m_variables.data();
        flash.save_image = m_save.data();
        // In the order of the pointers above: blocks 1, 2, 8, 31, 4 and 16.
        const uint32_t capacities[6] = {k_nProgramCapacity, k_nBlockCapacity, k_nProgramCapacity,
                                        k_nProgramCapacity, k_nBlockCapacity, k_nProgramCapacity};
        std::memcpy(flash.capacity, capacities, sizeof capacities);
        flash.save_capacity = k_nSaveCapacity;
    }

    // Stores bytes as block `number` (cut at the buffer's capacity).
    void Store(uint16_t number, std::string_view bytes)
    {
        std::vector<uint8_t>* buffer = Buffer(number);
        if (!buffer)
            return;
        // Clears the whole buffer so that a shorter block leaves no tail of the previous one
        // behind.
        std::fill(buffer->begin(), buffer->end(), 0);
        std::memcpy(buffer->data(), bytes.data(), std::min(bytes.size(), buffer->size()));
    }

    // Gives null for an unknown number, which Store ignores. Callers may change the bytes but must
    // not resize the vector, because flash holds its address and capacity.
    std::vector<uint8_t>* Buffer(uint16_t number)
    {
        switch (number) {
        case 1: return &m_program;
        case 2: return &m_system;
        case 8: return &m_data;
        case 31: return &m_source;
        case 4: return &m_pou;
        case 16: return &m_variables;
        default: return nullptr;
        }
    }

    stPLCFlash flash;

private:
    std::vector<uint8_t> m_program, m_system, m_data, m_source, m_pou, m_variables, m_save;
};

} // namespace sim

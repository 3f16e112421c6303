#pragma once
// The simulated PLC's flash image on disk: every block buffer and the
// retained-data image, each with its size, behind a head and a checksum.
// Saving goes through an atomic replace, so a failed save keeps the last
// good file; a file that is damaged or from another layout is not loaded.

#include "sim/FlashBuffers.h"

#include <string>

namespace sim {

class CFlashImageFile {
public:
    static std::string Serialize(CFlashBuffers& buffers);
    // False (buffers untouched) for a damaged or foreign image.
    static bool Deserialize(std::string_view bytes, CFlashBuffers& buffers, std::string* error = nullptr);

    static bool Save(const std::string& path, CFlashBuffers& buffers, std::string* error = nullptr);
    static bool Load(const std::string& path, CFlashBuffers& buffers, std::string* error = nullptr);
};

} // namespace sim

#pragma once
// The compile-result file (".cmf"): the five image files of a fresh build,
// packed into one file with the product code of the project's model.
//
// Layout (little-endian):
//   offset 0   4 bytes "CSRF"
//   offset 4   u32 0
//   offset 8   16 zero bytes
//   offset 24  u32 product code of the model library (0 when it has no GetProduct)
//   offset 28  u8  1 when the model persists its program after a download, else 0
//   offset 29  five records, in the order of k_strCompileResultFiles, each a
//              u32 byte count followed by the file's bytes (as the compiler
//              wrote them into "Release": the program and the data block encrypted).
// The file is assembled in memory and written atomically: a failure never
// leaves a partial file at the target.

#include <array>
#include <cstdint>
#include <string>

constexpr std::array<const char*, 5> k_strCompileResultFiles = {"PLCAPP.UCD", "PLCAPP.POU", "PLCAPP.GVT",
                                                                "PLCAPP.SSC", "PLCAPP.DB"};
constexpr size_t k_nCompileResultHeadSize = 29;

enum class EnumCompileResult {
    Written,     // the whole file is in place
    ReadFailed,  // an image file cannot be read (its path in failedPath)
    WriteFailed, // the target cannot be written (its path in failedPath)
};

// The product code the model library's GetProduct export gives; 0 when the
// library cannot be loaded or lacks the export.
uint32_t g_fGetModelProductCode(const std::string& modelLibraryPath);

// The 29-byte head.
std::string g_fCompileResultHead(uint32_t productCode, bool needSolidity);

// Writes the compile-result file from the image files of releaseFolder.
EnumCompileResult g_fWriteCompileResultFile(const std::string& targetPath, const std::string& releaseFolder,
                                            uint32_t productCode, bool needSolidity, std::string& failedPath);

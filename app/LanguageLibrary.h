#pragma once
// What a language library exports. A language library is a shared object
// ("languages.so") beside the program that carries the IDE's texts in other
// languages under the same string-table ids as the program's own table.
//
//   extern "C" const structLanguageVersion* GetLanguageVersion();
//       its version record: the translations it holds, one 32-bit value each,
//       the LANGID in the low 16 bits and the code page in the high 16 bits.
//   extern "C" const char* GetLanguageStringTable(uint32_t langId);
//       the string table of that language in its text form (one
//       "id<TAB>text" line per entry, UTF-8); null when it has none. The text
//       stays valid while the library is loaded.

#include <cstdint>

extern "C" {

struct structLanguageVersion {
    uint32_t nSize;                 // sizeof(structLanguageVersion) as the library was built
    uint32_t nTranslationCount;     // entries of pTranslations
    const uint32_t* pTranslations;
};

typedef const structLanguageVersion* (*PFN_GetLanguageVersion)();
typedef const char* (*PFN_GetLanguageStringTable)(uint32_t langId);

} // extern "C"

inline constexpr const char* k_strLanguageLibraryName = "languages.so";
inline constexpr const char* k_strGetLanguageVersion = "GetLanguageVersion";
inline constexpr const char* k_strGetLanguageStringTable = "GetLanguageStringTable";
// A library claiming more translations than this is treated as damaged.
inline constexpr uint32_t k_nMaxLanguageTranslations = 256;

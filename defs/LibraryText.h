#pragma once
// Reading one text export of a model or device library: the library is
// loaded, the export called, its text copied, and the library freed again
// before the copy is used. Shared by the factory's library-backed readers.

#include <string>

namespace defs {

// True when path is a file that only its owner (or nobody) may write and that
// lies in such a folder: a library anyone may replace is never loaded.
bool g_fIsTrustedLibraryFile(const std::string& path, std::string& why);
bool g_fIsTrustedFolder(const std::string& folder, std::string& why);

// Loads the library, calls the named export (a function without arguments
// returning NUL-terminated text), copies the text, frees the library.
// False when the library does not load, lacks the export or returns no text.
bool g_fReadLibraryText(const std::string& libraryPath, const char* exportName, std::string& text,
                        std::string& why);

} // namespace defs

#pragma once
// The special-module reader of a model library, owned: released through
// its ReleaseLexer when the holder ends.

#include "defs/ModuleDefinitionLexer.h"

#include <functional>
#include <memory>
#include <string>

struct structSpecReaderRelease {
    void operator()(ISpecModalLexer* reader) const
    {
        if (reader)
            reader->ReleaseLexer();
    }
};
using SpecReaderPtr = std::unique_ptr<ISpecModalLexer, structSpecReaderRelease>;

// Makes the reader of a model library (null when it cannot be read). The
// pages take one; the default reads the library's special-module document.
using SpecReaderMaker = std::function<ISpecModalLexer*(const std::string& libraryPath)>;
ISpecModalLexer* g_fCreateSpecModalReader(const std::string& libraryPath);

#pragma once
// A compile job that a test runs on its own thread, a project file entry,
// and reading a file whole.

#include "compiler/Compiler.h"
#include "model/FileProp.h"
#include "platform/AtomicFile.h"

#include <string>

class CUploadJob : public CCompiler {
public:
    using CCompiler::CCompiler;
    bool RunJob() { return RunOption(); }
};

inline std::string ReadWhole(const std::string& path)
{
    std::string bytes;
    platform::g_fReadWholeFile(path, bytes);
    return bytes;
}

inline structFileProp FileEntry(int type, int kind, int number, const std::string& caption, const std::string& path)
{
    structFileProp file;
    file.FileType = type;
    file.ProgType = kind;
    file.POUID = number;
    file.Caption = caption;
    file.FileName = path;
    return file;
}

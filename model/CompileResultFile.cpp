#include "model/CompileResultFile.h"

#include "platform/AtomicFile.h"
#include "platform/ByteStream.h"
#include "platform/DynamicLibrary.h"
#include "platform/PathUtil.h"

uint32_t g_fGetModelProductCode(const std::string& modelLibraryPath)
{
    if (modelLibraryPath.empty())
        return 0;
    platform::CDynamicLibrary library;
    if (!library.Open(modelLibraryPath))
        return 0;
    using ProductExport = const char* (*)(int*);
    auto getProduct = library.Function<ProductExport>("GetProduct");
    if (!getProduct)
        return 0;
    int code = 0;
    getProduct(&code);
    return static_cast<uint32_t>(code);
}

std::string g_fCompileResultHead(uint32_t productCode, bool needSolidity)
{
    platform::CByteWriter w;
    w.PutBytes("CSRF");
    w.PutU32(0);
    for (int i = 0; i < 16; ++i)
        w.PutU8(0);
    w.PutU32(productCode);
    w.PutU8(needSolidity ? 1 : 0);
    return w.Take();
}

EnumCompileResult g_fWriteCompileResultFile(const std::string& targetPath, const std::string& releaseFolder,
                                            uint32_t productCode, bool needSolidity, std::string& failedPath)
{
    std::string bytes = g_fCompileResultHead(productCode, needSolidity);
    for (const char* name : k_strCompileResultFiles) {
        const std::string path = platform::g_fJoinPath(releaseFolder, name);
        std::string content;
        if (!platform::g_fPathIsFile(path) || !platform::g_fReadWholeFile(path, content) ||
            content.size() > UINT32_MAX) {
            failedPath = path;
            return EnumCompileResult::ReadFailed;
        }
        platform::CByteWriter record;
        record.PutU32(static_cast<uint32_t>(content.size()));
        bytes += record.Take();
        bytes += content;
    }
    if (!platform::g_fWriteFileAtomic(targetPath, bytes)) {
        failedPath = targetPath;
        return EnumCompileResult::WriteFailed;
    }
    return EnumCompileResult::Written;
}

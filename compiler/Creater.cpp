#include "compiler/Creater.h"
#include "compiler/Grafcomp.h"

#include "compiler/Compiler.h"
#include "compiler/DBParser.h"
#include "compiler/Lexer.h"

#include <new>

IExecuter* ICreater::CreateCompiler(const FilePropList* files, platform::TargetId window, EnumCmpOption option,
                                    CDCenter* dataCenter)
{
    try {
        return new CCompiler(files, window, option, dataCenter);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

IExecuter* ICreater::CreateConverter(const FilePropList* files, platform::TargetId window, int target,
                                     CDCenter* dataCenter)
{
    if (target < CONVERT_TO_IL || target > CONVERT_TO_SFC) return nullptr;
    try {
        return new CGrafcomp(files, static_cast<EnumConvertType>(target), window, dataCenter);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool ICreater::CanRun(EnumCmpOption option) { return CCompiler::RunsOption(option); }

IExecuter* ICreater::CreateDBVerifier(platform::TargetId window, unsigned lastD, unsigned lastR)
{
    try {
        return new CDBParser(static_cast<std::uintptr_t>(window), nullptr, lastD, lastR);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

IExecuter* ICreater::CreateILVerifier(platform::TargetId window, CDCenter* dataCenter)
{
    try {
        return new CLexer(window, dataCenter);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

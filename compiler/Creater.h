#pragma once
// ICreater: the factory of the compiler library. The caller makes one on its
// stack. A compile job is started at once with ExecuteCompile and reports to
// its window; a verifier lives until its holder calls ReleaseVerifier.

#include "compiler/Executer.h"
#include "model/FileProp.h"
#include "platform/MessagePort.h"

class CDCenter;

class ICreater {
public:
    // A compile job over a copy of the list (the caller may drop its list at
    // once); null when it cannot be made. The data centre outlives the job.
    IExecuter* CreateCompiler(const FilePropList* files, platform::TargetId window, EnumCmpOption option,
                              CDCenter* dataCenter);
    // Whether a compile job of this kind does its work in this library (a kind
    // whose stage is not here yet makes a job that only fails).
    static bool CanRun(EnumCmpOption option);
    // A conversion job of the first file of a copy of the list into the
    // target language (EnumConvertType: 0 IL, 1 LD, 2 SFC), reporting to the
    // window with 0x465; null when it cannot be made.
    IExecuter* CreateConverter(const FilePropList* files, platform::TargetId window, int target,
                               CDCenter* dataCenter);
    // The instruction-list line verifier of the editors.
    IExecuter* CreateILVerifier(platform::TargetId window, CDCenter* dataCenter);
    // The data-block line verifier of the editor: lines may set D0..lastD and
    // R0..lastR (the model's last numbers of the two areas).
    IExecuter* CreateDBVerifier(platform::TargetId window, unsigned lastD, unsigned lastR);
};

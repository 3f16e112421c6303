// Foreign program files (".wpg") imported into a project folder: the head,
// every record, the decoding of instructions and operands and the saved
// program, as the import job does it.
#include "FuzzModel.h"

#include "compiler/Lexer.h"
#include "compiler/MitsUCodeStream.h"
#include "model/ErrorCenter.h"
#include "model/POUTable.h"
#include "platform/PathUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFuzzModel model;
    static const bool folder = [] {
        const std::string project = g_fFuzzFile("-project");
        platform::g_fMakeDirectories(project + "/Temp");
        model.dc.SetProjectPath(project + "/Import.tvp");
        return true;
    }();
    (void)folder;
    CMitsUCodeStream reader;
    reader.SetData(g_fFuzzBytes(data, size));
    CLexer lexer(0, &model.dc);
    lexer.ImportMitsProgram(reader);
    g_fFuzzCheck(lexer.GetCommandCount() == 0, "the import empties its command list");
    model.dc.GetPOUTable()->Clear();
    CErrorCenter::ClearAllMessage();
    return 0;
}

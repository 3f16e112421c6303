// Uploaded UCode decoded back into IL, unit after unit, as the upload
// conversion reads it: the first byte chooses the byte order (bit 0) and
// whether a program-unit table names the subroutines (bit 1).
#include "FuzzModel.h"

#include "compiler/UCodeDecoder.h"
#include "compiler/UCodeStream.h"
#include "model/POUTable.h"

#include <list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFuzzModel model;
    static const CPOUTable table = [] {
        CPOUTable units;
        std::string image;
        std::vector<structPOUItem> items(2);
        items[0] = {0, "MAIN", 0, -1, "MAIN.il", {}, {}};
        items[1] = {1, "SBR_1", 1, -1, "SBR_1.il", {}, {}};
        if (CPOUTable::BuildVKRPOU(items, 0, 0, image))
            units.LoadVKRPOU(image, 0);
        return units;
    }();
    if (size < 1)
        return 0;
    CUCodeStream stream((data[0] & 1) != 0);
    stream.SetData(g_fFuzzBytes(data + 1, size - 1));
    CUCodeDecoder decoder(stream, model.inst);
    if (data[0] & 2)
        decoder.SetPOUTable(&table);
    int result = CUCodeDecoder::READ_UNIT_END;
    for (int unit = 0; unit < 256 && result == CUCodeDecoder::READ_UNIT_END; ++unit) {
        std::list<structCommand*> commands;
        result = decoder.ReadCommands(commands);
        for (const structCommand* command : commands)
            CUCodeDecoder::FormatLine(*command);
        CUCodeDecoder::FreeCommands(commands);
    }
    g_fFuzzCheck(result != CUCodeDecoder::READ_FAILED || !decoder.GetFailure().empty(), "a refused unit says why");
    return 0;
}

// The image files the PLC and an upload hand back: the program-unit table
// (with and without parameters), the global variables with the inverter
// table, and the compiled-file head and tail.
#include "FuzzInput.h"

#include "model/LinkedData.h"
#include "model/PLCFile.h"
#include "model/POUTable.h"
#include "model/VarTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string bytes = g_fFuzzBytes(data + 1, size - 1);
    std::string error;
    switch (data[0] % 4) {
    case 0:
    case 1: {
        CPOUTable table;
        const int withParams = data[0] % 2;
        if (table.LoadVKRPOU(bytes, withParams, &error)) {
            std::string built;
            if (CPOUTable::BuildVKRPOU(table.Items(), 0, withParams, built)) {
                CPOUTable back;
                g_fFuzzCheck(back.LoadVKRPOU(built, withParams, &error), "a built unit table reads back");
            }
        }
        break;
    }
    case 2: {
        CGVTTable table;
        CLinkedData linked;
        table.LoadVKRBytes(bytes, &linked, &error);
        break;
    }
    default: {
        CPLCFile file;
        for (int kind : {0, 2, 3, 4, 7})
            for (int head : {2, 4})
                file.ReadVKRFileHead(bytes, kind, head);
        break;
    }
    }
    return 0;
}

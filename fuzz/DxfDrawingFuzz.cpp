// Drawings (".dxf") as the positioning wizard imports them: read, shown in
// the import's rows, reviewed (display, shift, reverse, reorder, delete) and
// accepted, with the answers a user gives (OK, the first proposal of an arc
// end). The first byte chooses the action mode (bit 0), the review steps
// (bits 1 to 5) and the shift (bits 6 and 7); the rest is the drawing. A
// refused drawing says why; an accepted import rebuilds the drawing from
// exactly its rows and the lines that join them.
#include "FuzzInput.h"

#include "model/StringTable.h"
#include "wizards/pos/DXFImportLogic.h"
#include "wizards/pos/DXFReader.h"
#include "wizards/pos/POSAsk.h"

#include <climits>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_fSetUILangID(1033);
    // OK to every question, the first proposal for an arc end.
    pos::SetAsker([](QWidget*, const std::string&, pos::EnumAsk) { return 1; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t choice = data[0];
    CDXFReader reader;
    auto drawing = reader.ReadText(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!drawing) {
        g_fFuzzCheck(!reader.LastError().empty(), "a refused drawing says why");
        return 0;
    }
    for (const auto& [key, step] : drawing->mapSteps)
        g_fFuzzCheck(step && step->nType >= 1 && step->nType <= 3, "every segment is a line or an arc");

    g_fFuzzCheck(reader.Geometry().mapEnds.size() == drawing->mapSteps.size(), "every segment keeps its drawn ends");
    pos::CDXFImportLogic import(*drawing, choice & 1, reader.Geometry(), reader.Report());
    import.Fill();
    g_fFuzzCheck(import.RowCount() <= 256, "256 rows at most");
    std::vector<structTrajectorySegment> path;
    if (choice & 2) {
        import.Select(0, 0);
        import.Display(false, path);
    }
    if (choice & 4) {
        static constexpr int k_arrShift[][2] = {{7, -7}, {-7, 7}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}};
        import.Move(true, k_arrShift[choice >> 6][0], k_arrShift[choice >> 6][1]);
    }
    if (choice & 8)
        import.Reverse(true);
    if (choice & 16) {
        import.Select(1, 2);
        import.MoveUp();
        import.MoveDown();
    }
    if (choice & 32) {
        import.Select(0, 0);
        import.DeleteRow();
    }
    import.MenuStates();
    // OK, again after a proposal was taken, as a user would.
    bool accepted = false;
    for (int tries = 0; tries < 3 && !accepted; ++tries)
        accepted = import.Accept();
    if (accepted)
        g_fFuzzCheck(drawing->mapSteps.size() == static_cast<size_t>(import.DataRows() + import.InsertedLines()),
                     "the accepted drawing holds exactly its rows and the lines put in between them");
    return 0;
}

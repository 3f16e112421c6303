// The ladder's clipboard block as any program may put it there: read, and
// when it is whole, pasted into a small ladder. A read block keeps every
// element inside its rectangle and on cells of its own, writes back to the
// same elements, and its paste is undone to the ladder it found.
#include "FuzzInput.h"

#include "editors/ladder/LadderClip.h"
#include "editors/ladder/LadderDoc.h"
#include "model/LDGridNotation.h"
#include "platform/Prompter.h"
#include "tables/grid/GridClipboard.h"

#include <set>

namespace {
// The ladder's elements and lines (its row extent may stay grown after an undo).
std::string Cells(const CLDData& ladder)
{
    std::string text;
    for (const auto* map : {&ladder.GetElemMap(), &ladder.GetVLineMap()})
        for (const auto& [key, e] : *map)
            text += std::to_string(key) + ":" + std::to_string(e->GetType()) + ":" + std::to_string(e->GetWidth()) +
                    ":" + e->GetText() + "\n";
    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = g_fFuzzBytes(data, size);
    structLadderClip clip;
    std::string error;
    const bool whole = g_fReadLadderClip(bytes, clip, error);
    g_fFuzzCheck(whole || !error.empty(), "a refused block says why");
    g_fFuzzCheck(!whole || !clip.elems.empty(), "a whole block holds elements");
    if (!whole) {
        g_fFuzzCheck(clip.elems.empty(), "a refused block hands nothing over");
        return 0;
    }
    CLDData placed;
    for (const LDElemPtr& e : clip.elems) {
        g_fFuzzCheck(e->GetRow() >= clip.nFirstRow && e->GetRow() <= clip.nLastRow, "rows inside the rectangle");
        const bool added = e->GetType() == LD_VLINE ? placed.PutVLine(e->GetRow(), e->GetCol())
                                                    : placed.AddElem(LDElemPtr(e->Clone()));
        g_fFuzzCheck(added, "no two elements of a block share a cell");
    }
    structLadderClip back;
    std::string again = g_fWriteLadderClip(placed, clip.nFirstRow, clip.nLastRow, clip.nFirstCol, clip.nLastCol);
    g_fFuzzCheck(g_fReadLadderClip(again, back, error) && back.elems.size() == clip.elems.size(),
                 "a read block writes back");

    platform::CScriptedPrompter prompter;
    platform::g_fSetPrompter(&prompter);
    {
        CLadderDoc doc;
        CLDData& ladder = *doc.GetData();
        g_fParseLDGrid("[X0]| [X1] (Y0)\n[X2] [X3]", ladder, &error);
        const std::string before = Cells(ladder);
        CGridMemoryClipboard clipboard;
        const unsigned format = g_fRegisterClipboardFormat("LD Clip Format");
        clipboard.data[format] = bytes;
        doc.SetPastePrompt([](const std::string&, const std::string&) { return 2; });
        for (int row : {0, 3}) {
            if (doc.PasteFromClipboard(row, 1, clipboard, format)) {
                doc.Undo();
                g_fFuzzCheck(Cells(ladder) == before, "undo gives back the ladder");
            }
        }
    }
    platform::g_fSetPrompter(nullptr);
    return 0;
}

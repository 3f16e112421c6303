// The chart's clipboard block ("SFC Clip Format") as any program may put it
// there: read, and when it is whole, pasted into a small chart at two
// places. A refused block says why and hands nothing over; a read block has
// its elements on cells of their own and writes back to the same elements; a
// paste is one step that undo takes back to the chart it found and redo
// puts again.
#include "FuzzInput.h"

#include "editors/sfc/SFCClip.h"
#include "editors/sfc/SFCDoc.h"
#include "model/LDGridNotation.h"
#include "platform/ByteStream.h"
#include "platform/Prompter.h"

#include <set>

namespace {

// Every element of the chart in its stored form, by key.
std::string Chart(CSFCDoc& doc)
{
    std::string text;
    for (const auto& [key, e] : doc.GetSFCMap()->Elements()) {
        platform::CByteWriter w;
        e->Write(w);
        text += std::to_string(key) + ":" + w.Take() + "\n";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CSFCElemList block;
    std::string error;
    if (!g_fReadSFCClip(bytes, block, error)) {
        g_fFuzzCheck(!error.empty(), "a refused block says why");
        g_fFuzzCheck(block.empty(), "a refused block hands nothing over");
        return 0;
    }
    g_fFuzzCheck(!block.empty(), "a whole block holds elements");
    std::set<long> cells;
    for (const SFCElemPtr& e : block)
        g_fFuzzCheck(cells.insert(e->GetItemKey()).second, "no two elements of a block share a cell");
    // Written again, the block reads to the same elements (an inner ladder's
    // row count may grow to hold its elements).
    const std::string written = g_fWriteSFCClip(block);
    CSFCElemList again;
    g_fFuzzCheck(g_fReadSFCClip(written, again, error) && g_fWriteSFCClip(again) == written,
                 "a read block writes back to the same elements");

    platform::CScriptedPrompter prompter;
    platform::g_fSetPrompter(&prompter);
    {
        CSFCDoc doc;
        g_fFuzzCheck(g_fParseSFCGrid("=S0\nT\nS20 . {Motor}\nT\n>S0\n", *doc.GetSFCMap(), &error), "the chart is drawn");
        const std::string before = Chart(doc);
        for (const structCoordinate at : {structCoordinate{1, 1}, structCoordinate{0, 0}}) {
            CSFCElemList pasted;
            g_fReadSFCClip(bytes, pasted, error);
            if (!doc.PasteElements(pasted, at)) {
                g_fFuzzCheck(Chart(doc) == before, "a refused paste changes nothing");
                continue;
            }
            const std::string after = Chart(doc);
            doc.Undo();
            g_fFuzzCheck(Chart(doc) == before, "undo gives back the chart");
            doc.Redo();
            g_fFuzzCheck(Chart(doc) == after, "redo pastes again");
            doc.Undo();
        }
    }
    platform::g_fSetPrompter(nullptr);
    return 0;
}

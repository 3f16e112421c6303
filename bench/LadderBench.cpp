// Document-wide passes of the ladder document on a 10 000-element program:
// marking every element for redrawing, switching between symbols and
// addresses, the cross-reference rebuild of every save, inserting and
// deleting a row at the top (every element below is re-keyed), the layout
// command, and opening the program file.

#include "editors/ladder/LadderDoc.h"

#include "docview/EditorHost.h"
#include "model/CrossRef.h"
#include "model/DCenter.h"
#include "model/RefData.h"
#include "platform/Prompter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>

namespace {

constexpr int k_nRows = 2500; // four elements a row

LDElemPtr Make(int type, int row, int col, const std::string& text)
{
    LDElemPtr e(CLDElement::CreateElem(type));
    e->SetPosition(row, col);
    e->SetText(text);
    return e;
}

// 2 500 networks of three contacts and a coil; every tenth row gets a
// parallel contact under its first one.
void Fill(CLDData& data)
{
    for (int r = 0; r < k_nRows; ++r) {
        data.PutElem(Make(LD_CONTACT_NO, r, 0, "X" + std::to_string(r % 8)));
        data.PutElem(Make(LD_CONTACT_NC, r, 1, "M" + std::to_string(r)));
        data.PutElem(Make(LD_CONTACT_NO, r, 2, "M" + std::to_string(r + 1)));
        data.PutElem(Make(LD_COIL, r, 5, "M" + std::to_string(4000 + r)));
    }
    for (int r = 0; r + 1 < k_nRows; r += 10) data.PutVLine(r, 0);
}

// A host with a data centre whose global list names every M element used.
class CBenchHost : public IEditorHost {
public:
    CDCenter dc;
    platform::CScriptedPrompter prompter;
    CBenchHost()
    {
        CGVTList& globals = *dc.GetGVTList();
        for (int i = 0; i < 1000; ++i) globals.Add(CGVTItem{"v" + std::to_string(i), "M" + std::to_string(i), "", 1, 0});
    }
    CDCenter* DataCenter() override { return &dc; }
    CProjCenter* ProjectCenter() override { return nullptr; }
    std::string ProjectName() override { return {}; }
    std::string DocumentTitle(int, int) override { return {}; }
    bool SaveProjectFile() override { return true; }
    void ProgramSaved(int) override {}
    IExecuter* ILVerifier() override { return nullptr; }
    IExecuter* DBVerifier() override { return nullptr; }
    const std::vector<std::string>* InstructionNames() override { return nullptr; }
    platform::IPrompter& Prompter() override { return prompter; }
    platform::TargetId FrameTarget() override { return 0; }
    void SetStatusText(const std::string&) override {}
    CMDIDocBase* OpenDocument(int) override { return nullptr; }
    bool GotoLocation(const std::string&, int, int, int, int) override { return false; }
    bool ExecuteCommand(int) override { return false; }
    bool IsCommandEnabled(int) override { return false; }
    void ShowFindSheet(int) override {}
    bool ShowKeptDocument(CMDIDocBase&, int, std::function<void()>) override { return false; }
    void CloseKeptDocument(CMDIDocBase&) override {}
    CForceTable* ForceTable() override { return nullptr; }
    int IsMonitoring() override { return 0; }
    bool IsOnlineModify() override { return false; }
    bool HasPendingAction() override { return false; }
    std::vector<structMonitorMenuItem> MonitorTableMenu() override { return {}; }
    bool AddToMonitorTable(int, const std::string&, int) override { return false; }
    void OpenElementValueDialog(EnumElementValueMode, const CSoftAddrMap*) override {}
};

struct CHostScope {
    CBenchHost host;
    CHostScope() { g_fSetEditorHost(&host); }
    ~CHostScope() { g_fSetEditorHost(nullptr); }
};

void BM_InvalidateElements(benchmark::State& state)
{
    CLadderDoc doc;
    Fill(*doc.GetData());
    for (auto _ : state) doc.InvalidateElements();
    state.SetItemsProcessed(state.iterations() * k_nRows * 4);
}
BENCHMARK(BM_InvalidateElements)->Unit(benchmark::kMillisecond);

void BM_SetShowSymbol(benchmark::State& state)
{
    CHostScope scope;
    CLadderDoc doc;
    Fill(*doc.GetData());
    bool symbols = false;
    for (auto _ : state) {
        symbols = !symbols;
        doc.SetShowSymbol(symbols);
    }
    state.SetItemsProcessed(state.iterations() * k_nRows * 4);
}
BENCHMARK(BM_SetShowSymbol)->Unit(benchmark::kMillisecond);

void BM_CrossReferenceRebuild(benchmark::State& state)
{
    CLadderDoc doc;
    Fill(*doc.GetData());
    CRefData refs;
    for (auto _ : state) g_fBuildLDCrossRef(doc.GetData(), "MAIN.LD", &refs, {});
    state.SetItemsProcessed(state.iterations() * k_nRows * 4);
}
BENCHMARK(BM_CrossReferenceRebuild)->Unit(benchmark::kMillisecond);

// One row inserted (or deleted) near the top and the change undone: every
// element below is re-keyed twice.
void RowEditAndUndo(benchmark::State& state, bool insert)
{
    CLadderDoc doc;
    Fill(*doc.GetData());
    for (auto _ : state) {
        insert ? doc.InsertRow(0) : doc.DeleteRow(1);
        doc.Undo();
    }
    state.SetItemsProcessed(state.iterations() * k_nRows * 4 * 2);
}
void BM_InsertRowAtTopAndUndo(benchmark::State& state) { RowEditAndUndo(state, true); }
void BM_DeleteRowAtTopAndUndo(benchmark::State& state) { RowEditAndUndo(state, false); }
BENCHMARK(BM_InsertRowAtTopAndUndo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteRowAtTopAndUndo)->Unit(benchmark::kMillisecond);

void BM_FormatDiagram(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        CLadderDoc doc;
        Fill(*doc.GetData());
        // An empty row in the middle: the layout removes it.
        doc.GetData()->ShiftRows(k_nRows / 2, 1);
        state.ResumeTiming();
        doc.FormatDiagram(10);
    }
}
BENCHMARK(BM_FormatDiagram)->Unit(benchmark::kMillisecond);

void BM_OpenProgramFile(benchmark::State& state)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("ladder-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "MAIN.LD").string();
    {
        CLDData data;
        Fill(data);
        if (!data.SaveFile(path)) state.SkipWithError("the program file cannot be written");
    }
    for (auto _ : state) {
        CLadderDoc doc;
        benchmark::DoNotOptimize(doc.OnOpenDocument(path));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenProgramFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// The ladder view's paths that must stay independent of the program's
// length: a full-window repaint of a 20 000-row program (at the top, in the
// middle and at the end), the print pagination of a 10 000-row program, and
// one monitoring tick (the visible elements' watch list filled, the values
// read back) in the middle of a 20 000-row program.

#include "editors/ladder/LadderDoc.h"
#include "editors/ladder/LadderPagination.h"
#include "editors/ladder/LadderView.h"
#include "model/CheckResult.h"
#include "model/MonitElemBuffer.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

LDElemPtr Make(int type, int row, int col, const std::string& text)
{
    LDElemPtr e(CLDElement::CreateElem(type));
    e->SetPosition(row, col);
    e->SetText(text);
    return e;
}

// Rows of two contacts, a box of three columns and a coil; every fourth row
// a parallel contact joined by lines; a network every fourth row.
void Fill(CLDData& data, int rows)
{
    for (int r = 0; r < rows; ++r) {
        data.PutElem(Make(LD_CONTACT_NO, r, 0, "X" + std::to_string(r % 8)));
        data.PutElem(Make(LD_CONTACT_NC, r, 1, "M" + std::to_string(r)));
        LDElemPtr box = Make(LD_BOX, r, 2, "MOV D" + std::to_string(r % 100) + " D200");
        box->SetWidth(3);
        data.PutElem(box);
        data.PutElem(Make(LD_COIL, r, 31, "Y" + std::to_string(r % 8)));
        if (r % 4 == 0) {
            data.PutVLine(r, 0);
            data.AddNetwork(r);
        }
    }
}

void BM_FullWindowRepaint(benchmark::State& state)
{
    CLadderDoc doc;
    Fill(*doc.GetData(), 20000);
    CLadderView view(&doc);
    view.resize(1600, 1000);
    view.show();
    view.FullRefresh();
    const int row = static_cast<int>(state.range(0)) * 19999 / 2;
    view.MoveCaretTo(row, 4, true);
    QImage image(QSize(1600, 1000), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        view.RenderTo(p, image.size());
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel("rows 20000, caret row " + std::to_string(row));
}
BENCHMARK(BM_FullWindowRepaint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_PrintPagination(benchmark::State& state)
{
    CLDData data;
    Fill(data, 10000);
    const structLDGridSize grid = g_fCalcLDGridSize(7, 14, true, 2);
    structPrintMetrics metrics;
    metrics.nAreaWidth = 9500;
    metrics.nAreaHeight = 13000;
    metrics.nLineHeight = 160;
    metrics.fScale = 12.0;
    metrics.nListingLines = 40;
    for (auto _ : state) {
        structPrintLayout layout = g_fPaginateLadder(data, grid, 70, metrics,
                                                     [](const std::string& s) { return static_cast<int>(s.size()) * 84; });
        benchmark::DoNotOptimize(layout.nTotalPages);
    }
}
BENCHMARK(BM_PrintPagination)->Unit(benchmark::kMillisecond);

// The watch records of an element, as its verified line gives them.
void Resolve(const CLadderDoc& doc, CLDElement& e)
{
    structCheckResult result;
    result.strName = e.GetInstructionName();
    for (const std::string& operand : e.GetParamList()) {
        result.lstOperandText.push_back(operand);
        result.lstDataType.push_back(e.GetType() == LD_BOX ? 4 : 1);
        result.arrConstFlag.push_back(0);
    }
    doc.RecreateAddrList(e, result);
}

void BM_MonitorTick(benchmark::State& state)
{
    CLadderDoc doc;
    Fill(*doc.GetData(), 20000);
    for (const auto& [key, e] : doc.GetData()->GetElemMap()) Resolve(doc, *e);
    CLadderView view(&doc);
    view.resize(1600, 1000);
    view.show();
    view.FullRefresh();
    view.MoveCaretTo(10000, 4, true);
    CMonitElemBuffer buffer;
    size_t watched = 0;
    for (auto _ : state) {
        doc.m_bWatchListChanged = true;
        doc.FillMonitorBuffer(&buffer);
        doc.ReadMonitorBuffer(&buffer);
        watched = static_cast<size_t>(buffer.GetCount());
    }
    state.SetLabel("watched " + std::to_string(watched));
}
BENCHMARK(BM_MonitorTick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

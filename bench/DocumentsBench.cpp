// The document area.  A tab switch in projects of 5 and of 50 diagrams
// (10 auxiliaries each) should cost the same: the table re-reads only the
// selected page's states, never all pages (the closing line gives the ratio
// of the two, about 1).  BM_BareTabSwitch is the baseline: the same switch
// between empty pages of a plain tab widget.  Each switch is followed by the
// posted events it caused (layout, painting), as the event loop runs them.
//
// Exporting the model text of 1,000 and of 10,000 variables (auxiliaries
// with their equations, 100 to a diagram) into a file should grow linearly
// (per variable about the same; ratio of the totals about 10).
// BM_ModelText is the baseline: the model text alone, without the file.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTabWidget>

#include <cstdio>
#include <memory>
#include <string>

#include "app/documents/DocumentTestSupport.h"
#include "bench/support/WidgetBenchMain.h"

namespace {

using namespace Corvanta;
using Documents::Testing::DocumentWorld;

constexpr int kPerTabSwitchGraph = 10;
constexpr int kPerExportGraph = 100;

struct Project {
    DocumentWorld world;
    Project(std::int64_t graphs, std::int64_t perGraph) {
        world.Activate();
        for (std::int64_t g = 0; g < graphs; ++g) {
            auto graph = world.AddGraph("Diagram " + std::to_string(g + 1));
            for (std::int64_t n = 0; n < perGraph; ++n) {
                auto aux = world.Auxiliary(*graph, "Rate " + std::to_string(g) + "_" + std::to_string(n),
                                           static_cast<double>(40 * (n % 10)), static_cast<double>(40 * (n / 10)));
                aux->SetExpression("0.5 * TIME + " + std::to_string(n));
            }
        }
        world.form.Logger().Clear();
    }
};

void BM_BareTabSwitch(benchmark::State& state) {
    QTabWidget tabs;
    for (std::int64_t i = 0; i < state.range(0); ++i) tabs.addTab(new QWidget, QString::number(i));
    tabs.show();
    int next = 1;
    for (auto _ : state) {
        tabs.setCurrentIndex(next);
        QCoreApplication::sendPostedEvents();
        next = 1 - next;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TabSwitch(benchmark::State& state) {
    Project project(state.range(0), kPerTabSwitchGraph);
    auto& table = *project.world.table;
    int next = 1;
    for (auto _ : state) {
        table.SelectDiagramTab(next);
        QCoreApplication::sendPostedEvents();
        next = 1 - next;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ModelText(benchmark::State& state) {
    Project project(state.range(0) / kPerExportGraph, kPerExportGraph);
    for (auto _ : state) {
        std::string text;
        project.world.project->WriteModel(text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ExportModel(benchmark::State& state) {
    Project project(state.range(0) / kPerExportGraph, kPerExportGraph);
    const std::string path = QDir::temp().filePath("corvanta-documents-bench.txt").toStdString();
    for (auto _ : state)
        if (!Documents::EquationPage::WriteModelText(project.world.form, path)) state.SkipWithError("export failed");
    QDir::temp().remove("corvanta-documents-bench.txt");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_BareTabSwitch)->Arg(5)->Arg(50);
BENCHMARK(BM_TabSwitch)->Arg(5)->Arg(50);
BENCHMARK(BM_ModelText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportModel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

class RatioReporter : public Corvanta::Bench::RateReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto ns = [&](const char* args, const char* name) { return NanosecondsPerItem(args, name); };
        std::printf("tab switch: 5 diagrams %.0f ns, 50 diagrams %.0f ns, ratio %.2f (the same is 1; bare %.0f / %.0f ns)\n",
                    ns("5", "BM_TabSwitch"), ns("50", "BM_TabSwitch"), ns("50", "BM_TabSwitch") / ns("5", "BM_TabSwitch"),
                    ns("5", "BM_BareTabSwitch"), ns("50", "BM_BareTabSwitch"));
        for (const char* name : {"BM_ModelText", "BM_ExportModel"})
            std::printf("%s: per variable %.0f ns at 1000, %.0f ns at 10000, total ratio %.1f (linear is 10)\n", name,
                        ns("1000", name), ns("10000", name), 10 * ns("10000", name) / ns("1000", name));
    }
};

}  // namespace

int main(int argc, char** argv) { return Corvanta::Bench::RunWidgetBenchmarks<RatioReporter>(argc, argv); }

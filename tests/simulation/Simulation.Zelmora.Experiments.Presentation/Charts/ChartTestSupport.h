#pragma once
// What the tests of the charts over runs share: a panel that records its
// posts, models whose values depend on the run index and the time, an
// experiment under Euler's method, and the reading of chart images.
//
// The experiment and presentation headers come before Qt's, whose `signals`
// macro would rewrite their parameter names.
// clang-format off
// The support of the experiments' own tests, found through the tests folder.
#include "tests/support/ExperimentTestSupport.h"
#include "simulation/Simulation.Zelmora.Experiments/Experiment.h"
#include "simulation/Simulation.Zelmora.Experiments.Iterations/ExperimentIterationModule.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/PanelContent.h"
#include "simulation/Simulation.Zelmora.Results/ResultItems.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora.Results/ResultValue.h"
#include "simulation/Simulation.Zelmora/ParameterModule.h"
#include "simulation/Simulation.Zelmora/Run.h"
// clang-format on

#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ChartTestSupport {

namespace Zelmora = ::Simulation::Zelmora;
namespace E = ::Simulation::Zelmora::Experiments;
namespace P = ::Simulation::Zelmora::Experiments::Presentation;
namespace R = ::Simulation::Zelmora::Results;

// The panel that keeps its posts, as the tests of the experiments use it.
using ExperimentTestSupport::RecordingPanel;

inline R::ResultSource DoubleSource(std::string name, Zelmora::Eventive<double> value) {
    return R::ResultSource::NewResultItemSource(
        std::make_shared<const R::DoubleResultItem>(R::ResultValue<double>::FromData(
            std::move(name), std::move(value), R::ResultSignal::NewUnknownResultSignal(),
            R::ResultId::NewCustomResultId(std::nullopt))));
}

// The run with index r has count(r) double values named names[0], ...
// (v1, v2, ... beyond the given names); value i reads f(r, i, time).
inline E::ExperimentModel IndexModel(std::function<int(int)> count,
                                     std::function<double(int, int, double)> f,
                                     std::vector<std::string> names = {}) {
    return E::ExperimentModel([count, f, names](const Zelmora::Run& run) {
        const int r = Zelmora::ParameterModule::RunIndex()(run);
        std::vector<R::ResultSource> sources;
        for (int i = 0; i < count(r); ++i) {
            const std::string name = static_cast<std::size_t>(i) < names.size()
                                         ? names[static_cast<std::size_t>(i)]
                                         : "v" + std::to_string(i + 1);
            sources.push_back(
                DoubleSource(name, Zelmora::Eventive<double>([f, r, i](const Zelmora::Point& p) {
                                 return f(r, i, p.Time);
                             })));
        }
        return R::ResultSetModule::Create(std::move(sources));
    });
}

inline E::ExperimentModel SeriesModel(int count, std::function<double(int, int, double)> f,
                                      std::vector<std::string> names = {}) {
    return IndexModel([count](int) { return count; }, std::move(f), std::move(names));
}

// From 0 to 1 by 0.1 under Euler's method.
inline std::shared_ptr<E::Experiment> EulerExperiment(std::int32_t runCount) {
    auto experiment = std::make_shared<E::Experiment>();
    Zelmora::Specs specs;
    specs.StartTime = 0;
    specs.StopTime = 1;
    specs.DT = 0.1;
    specs.Method = Zelmora::Method::Euler;
    experiment->SetSpecs(specs);
    experiment->SetRunCount(runCount);
    return experiment;
}

// Executes the experiment with the provider on `processors` processors.
inline void Execute(const E::ExperimentPtr& experiment, E::ExperimentModel model,
                    E::ExperimentProviderPtr<E::ExperimentWriter> provider, int processors = 1) {
    E::ExperimentEnvironment environment;
    environment.ProcessorCount = processors;
    environment.WriteOutputLine = [](const std::string&) {};
    environment.WriteErrorLine = [](const std::string&) {};
    E::ExperimentIterationModule::IterateRenderingAsync(experiment, std::move(model),
                                                        {std::move(provider)}, environment)
        .Run();
}

// The message of the error that `f` throws; "" when it throws none.
inline std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

inline QImage Decode(const P::ImageView& view) {
    return QImage::fromData(view.Png->data(), static_cast<int>(view.Png->size()), "PNG");
}

inline bool IsRed(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 90 && qBlue(p) < 90;
}
// Red at alpha 100 over white.
inline bool IsPink(QRgb p) {
    return qRed(p) > 235 && qGreen(p) > 130 && qGreen(p) < 180 && qBlue(p) > 130 && qBlue(p) < 180;
}
inline bool IsBlack(QRgb p) {
    return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
}

// The frame of the plot area: the columns and rows that are mostly black.
struct Frame {
    int Left = -1, Right = -1, Top = -1, Bottom = -1;
};

inline Frame FrameOf(const QImage& image) {
    Frame f;
    for (int x = 0; x < image.width(); ++x) {
        int black = 0;
        for (int y = 0; y < image.height(); ++y) black += IsBlack(image.pixel(x, y));
        if (black > image.height() / 2) {
            if (f.Left < 0) f.Left = x;
            f.Right = x;
        }
    }
    for (int y = 0; y < image.height(); ++y) {
        int black = 0;
        for (int x = 0; x < image.width(); ++x) black += IsBlack(image.pixel(x, y));
        if (black > image.width() / 2) {
            if (f.Top < 0) f.Top = y;
            f.Bottom = y;
        }
    }
    return f;
}

// Pixels inside the frame for which `test` holds.
inline int CountInside(const QImage& image, const Frame& f, bool (*test)(QRgb)) {
    int n = 0;
    for (int y = f.Top + 1; y < f.Bottom; ++y)
        for (int x = f.Left + 1; x < f.Right; ++x) n += test(image.pixel(x, y));
    return n;
}

inline int CountAll(const QImage& image, bool (*test)(QRgb)) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += test(image.pixel(x, y));
    return n;
}

}  // namespace ChartTestSupport

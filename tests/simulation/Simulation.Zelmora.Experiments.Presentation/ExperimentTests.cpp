/*
 * Checks the defaults and culture handling of experiments, the turning of file paths into names on
 * disk, and the settings and renderer creation of the output providers. Most tests build an object
 * and read it back, and none of them runs a simulation. The path tests work in a temporary
 * directory made and removed around each test, because a resolved name depends both on what exists
 * on disk and on what the same resolver has already given out. Renderer factories sit in
 * registries shared by the whole executable, so the last test saves the entries it replaces and
 * puts them back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ExperimentTestSupport.h"
#include "basis/base/CultureInfo.h"
#include "basis/base/Errors.h"
#include "basis/base/NumberFormatInfo.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ChartProviders.h"
#include "simulation/Simulation.Zelmora.Experiments/ExperimentFilePath.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueProviders.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TablePanelProvider.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TimeSeriesProvider.h"

namespace {

using namespace ExperimentTestSupport;
using Corvanta::Base::CultureInfo;
using E::ExperimentFilePath;
namespace fs = std::filesystem;

TEST(Experiment, Defaults) {
    // Must precede the construction of the experiment, since the expectations of "2,5" and "ru-RU"
    // below depend on the culture in force at that moment.
    const Corvanta::Base::CurrentCultureScope scope(CultureInfo::GetCultureInfo("ru-RU"));
    const E::Experiment e;
    EXPECT_EQ(e.Specs().StartTime, 0.0);
    EXPECT_EQ(e.Specs().StopTime, 10.0);
    EXPECT_EQ(e.Specs().DT, 0.01);
    EXPECT_EQ(e.Specs().Method, Zelmora::Method::RungeKutta4);
    EXPECT_TRUE(e.Specs().GeneratorType.IsSimpleGenerator());
    EXPECT_EQ(e.RunCount(), 1);
    EXPECT_EQ(e.Directory(), ExperimentFilePath::NewUniqueFilePath("experiment"));
    EXPECT_EQ(e.Title(), "Simulation Experiment");
    EXPECT_EQ(e.Description(), "");
    EXPECT_TRUE(e.Verbose());
    const auto set = R::ResultSetModule::Empty();
    // The default transform is the identity: it hands back the very same set, not a copy.
    EXPECT_EQ(e.Transform()(set), set);
    // The format info is of the culture current at construction.
    EXPECT_EQ(Corvanta::Base::FormatDouble(2.5, *e.FormatInfo()), "2,5");
    EXPECT_EQ(e.RunCulture()->Name(), "ru-RU");
}

TEST(Experiment, FormatInfoAnswersForTheExperimentItselfAndPassesOtherTypesOn) {
    const auto resultInfo =
        std::make_shared<const R::ResultFormatInfo>(CultureInfo::GetCultureInfo("ru-RU"));
    const E::ExperimentFormatInfo info(resultInfo);
    EXPECT_EQ(info.ResultFormatInfo(), resultInfo);
    // A request for the experiment type is answered with the object itself, compared here by
    // address. Other types go to the wrapped result info, which in turn answers for result
    // identifiers with itself and for number formats with those of its culture.
    EXPECT_EQ(info.GetFormat(typeid(E::Experiment)), &info);
    EXPECT_EQ(info.GetFormat(typeid(R::ResultId)), resultInfo.get());
    const auto* format = Corvanta::Base::GetFormatOf<Corvanta::Base::NumberFormatInfo>(info);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->NumberDecimalSeparator(), ",");
    // A type that nobody recognizes yields null rather than an exception, so callers have to check
    // the answer.
    EXPECT_EQ(info.GetFormat(typeid(int)), nullptr);
    // Null is refused at construction, so there is an object to pass requests on to.
    EXPECT_THROW(E::ExperimentFormatInfo(nullptr), Corvanta::Base::ArgumentNullException);
}

TEST(Experiment, ARunCultureFollowsAReplacedFormatInfo) {
    E::Experiment e;  // invariant
    e.SetFormatInfo(std::make_shared<const E::ExperimentFormatInfo>(
        std::make_shared<const R::ResultFormatInfo>(CultureInfo::GetCultureInfo("ru-RU"))));
    // The run culture is derived from the current format info, not fixed when the experiment was
    // made, so the replacement changes the decimal separator to a comma.
    EXPECT_EQ(Corvanta::Base::FormatDouble(0.5, *e.RunCulture()), "0,5");
}

TEST(ExperimentFilePath, EqualityAndOrdering) {
    const auto w = ExperimentFilePath::NewWritableFilePath;
    const auto u = ExperimentFilePath::NewUniqueFilePath;
    EXPECT_EQ(w("a"), w("a"));
    EXPECT_NE(w("a"), u("a"));
    EXPECT_NE(w("a"), w("A"));
    // The kind is compared before the text: a writable path sorts ahead of a unique one even
    // though "z" follows "a".
    EXPECT_LT(w("z"), u("a"));
    // Characters compare by code, so "B" (66) comes before "a" (97). In the next line a prefix
    // comes before the longer name.
    EXPECT_LT(u("B"), u("a"));  // ordinal
    EXPECT_LT(u("a"), u("ab"));
}

// Gives each test an empty directory of its own, so that the numbers in resolved names depend only
// on what the test itself creates or requests.
class ResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the directory name, which keeps the tests of this fixture
        // apart.
        dir_ = fs::temp_directory_path() /
               ("zelmora-resolver-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, because a leftover entry would shift the
        // expected numbers. Removing a path that does not exist is not an error.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string In(const std::string& name) const { return (dir_ / name).string(); }
    // Opening the stream creates the file, and the temporary closes it at the end of the
    // statement, so the file exists on disk when the call returns.
    void Touch(const std::string& name) const { std::ofstream(dir_ / name) << ""; }

    fs::path dir_;
};

TEST_F(ResolverTest, UniquePathsSkipWhatExistsAndWhatWasHandedOut) {
    // A directory blocks a name just as a file does. With "experiment" and "experiment(2)" taken,
    // the first free name is "experiment(3)".
    fs::create_directory(dir_ / "experiment");
    Touch("experiment(2)");
    const auto resolve = E::ExperimentFilePathModule::Resolve();
    const auto unique = ExperimentFilePath::NewUniqueFilePath("experiment");
    EXPECT_EQ(resolve(dir_.string(), unique), In("experiment(3)"));
    // Nothing was created under the name "experiment(3)", yet it is skipped: the resolver
    // remembers the names it has returned.
    EXPECT_EQ(resolve(dir_.string(), unique), In("experiment(4)"));
    // Another resolver has reserved nothing.
    EXPECT_EQ(E::ExperimentFilePathModule::Resolve()(dir_.string(), unique), In("experiment(3)"));
}

TEST_F(ResolverTest, ExtensionsAreKeptAndFoldersOfThePathDropped) {
    const auto resolve = E::ExperimentFilePathModule::Resolve();
    const auto table = ExperimentFilePath::NewUniqueFilePath("sub/table.csv");
    EXPECT_EQ(resolve(dir_.string(), table), In("table.csv"));
    // The number goes before the extension, and only the last part of "sub/table.csv" is used, so
    // both results lie directly in the given directory.
    EXPECT_EQ(resolve(dir_.string(), table), In("table(2).csv"));
    // A name with dots of its own keeps them.
    EXPECT_EQ(resolve(dir_.string(), ExperimentFilePath::NewUniqueFilePath("run.v2.csv")),
              In("run.v2.csv"));
}

TEST_F(ResolverTest, WritablePathsAreCombinedAndReserveNothing) {
    // The file exists already, and the writable path still resolves to it twice without a number,
    // so the caller may overwrite it.
    Touch("out.txt");
    const auto resolve = E::ExperimentFilePathModule::Resolve();
    const auto path = ExperimentFilePath::NewWritableFilePath("out.txt");
    EXPECT_EQ(resolve(dir_.string(), path), In("out.txt"));
    EXPECT_EQ(resolve(dir_.string(), path), In("out.txt"));
    // With an empty directory the path comes back alone, without a leading separator.
    EXPECT_EQ(resolve("", ExperimentFilePath::NewWritableFilePath("a.txt")), "a.txt");
}

TEST_F(ResolverTest, ConcurrentCallersNeverGetTheSamePath) {
    const auto resolve = E::ExperimentFilePathModule::Resolve();
    const auto unique = ExperimentFilePath::NewUniqueFilePath("experiment");
    // Sized before the threads start, so the elements never move while a thread writes to its own
    // one. No lock is needed around the lists, only the resolver is shared.
    std::vector<std::vector<std::string>> got(8);
    std::vector<std::thread> threads;
    for (auto& g : got)
        threads.emplace_back([&, out = &g] {
            // No files are created here, so distinct names can come only from the resolver's own
            // record, which eight threads use at once.
            for (int i = 0; i < 50; ++i) out->push_back(resolve(dir_.string(), unique));
        });
    // The lists may be read only after all threads have finished.
    for (auto& t : threads) t.join();
    std::set<std::string> all;
    for (const auto& g : got) all.insert(g.begin(), g.end());
    // The set drops duplicates, so 8 threads times 50 names give 400 entries only if no name was
    // returned twice.
    EXPECT_EQ(all.size(), 400u);
}

TEST(Providers, TitlesDescriptionsAndSizes) {
    const auto panel = std::make_shared<RecordingPanel>();
    P::TimeSeriesProvider ts(panel);
    EXPECT_EQ(ts.Title(), "Time Series");
    EXPECT_EQ(ts.Description(), "It shows the Time Series chart(s).");
    EXPECT_EQ(ts.RunTitle(), "$TITLE / Run $RUN_INDEX of $RUN_COUNT");
    EXPECT_EQ(ts.Width(), 640);
    EXPECT_EQ(ts.Height(), 400);
    ts.SetWidth(800);
    // The height follows the width at the default ratio of 400 to 640: 800 * 400 / 640 = 500.
    EXPECT_EQ(ts.Height(), 500);
    ts.SetWidth(100);
    // 100 * 400 / 640 is 62.5, and the fraction is dropped. The negative width below gives -62,
    // not -63, so the result moves towards zero.
    EXPECT_EQ(ts.Height(), 62);
    ts.SetWidth(-100);
    EXPECT_EQ(ts.Height(), -62);

    P::TablePanelProvider table(panel);
    EXPECT_EQ(table.LinkText(), "Browse the CSV data");
    EXPECT_EQ(table.RunLinkText(), "$LINK / Run $RUN_INDEX of $RUN_COUNT");
    EXPECT_EQ(table.Separator(), "");
    table.SetWidth(800);
    // Tables keep a different ratio from charts, 3 to 5: 800 * 3 / 5 = 480.
    EXPECT_EQ(table.Height(), 480);

    EXPECT_EQ(P::XYChartProvider(panel).Title(), "XY Chart");
    EXPECT_EQ(P::DeviationChartProvider(panel).Description(),
              "It shows the Deviation chart by rule 3-sigma.");
    EXPECT_EQ(P::ExtremumChartProvider(panel).Title(), "Extremum Chart");
    EXPECT_EQ(P::LastValuePanelProvider(panel).Title(), "The Last Values");
    EXPECT_EQ(P::LastValueTablePanelProvider(panel).Title(), "Last Value Table");
    EXPECT_EQ(P::LastValueHistogramProvider(panel).Title(), "Histogram by Last Values");
    const P::LastValueStatsPanelProvider stats(panel);
    EXPECT_EQ(stats.Title(), "Last Value Statistics");
    EXPECT_EQ(stats.Width(), 400);
    // A provider cannot exist without a panel to post to, so null is rejected in the constructor.
    EXPECT_THROW(P::TablePanelProvider(nullptr), Corvanta::Base::ArgumentNullException);
}

TEST(Providers, SelectionsColoursAndBuilders) {
    const auto panel = std::make_shared<RecordingPanel>();
    const auto set =
        R::ResultSetModule::Create({DoubleSource("x", Zelmora::Dynamics<double>::From(1.0))});
    const P::XYChartProvider xy(panel);
    // By default X selects nothing and Y passes the same set through. An XY chart therefore needs
    // its X series set before it can run.
    EXPECT_TRUE(xy.SeriesX()(set)->Sources().empty());
    EXPECT_EQ(xy.SeriesY()(set), set);
    // An empty selection falls back to the default of each.
    P::XYChartProvider reset(panel);
    reset.SetSeriesX(R::ResultTransform());
    reset.SetSeriesY(R::ResultTransform());
    EXPECT_TRUE(reset.SeriesX()(set)->Sources().empty());
    EXPECT_EQ(reset.SeriesY()(set), set);

    P::TimeSeriesProvider a(panel);
    const P::TimeSeriesProvider b(panel);
    EXPECT_EQ(a.SeriesColors(), b.SeriesColors());
    // The palettes are equal but held separately, so changing the colours of one provider leaves
    // the other's alone.
    EXPECT_NE(&a.SeriesColors(), &b.SeriesColors());
    EXPECT_EQ(a.SeriesColors(),
              (std::vector<P::Color>{
                  P::Color::FromArgb(255, 255, 0, 0), P::Color::FromArgb(255, 0, 0, 255),
                  P::Color::FromArgb(255, 0, 128, 0), P::Color::FromArgb(255, 0, 255, 255),
                  P::Color::FromArgb(255, 255, 255, 0), P::Color::FromArgb(255, 255, 0, 255)}));
    // The index wraps around the six colours: 7 modulo 6 is 1, which is blue.
    EXPECT_EQ(P::SeriesColor(a.SeriesColors(), 7), P::Color::FromArgb(255, 0, 0, 255));
    // An empty palette would leave no colour to wrap around to, so it is refused when set.
    EXPECT_THROW(a.SetSeriesColors({}), Corvanta::Base::ArgumentException);

    const P::LastValueHistogramProvider h(panel);
    const std::vector<std::vector<double>> values{{2.0}};
    // A single value still makes a histogram: one bin, positioned at the value itself.
    const auto bins = h.Builder()(values);
    ASSERT_EQ(bins.size(), 1u);
    EXPECT_EQ(bins[0].Position, 2.0);
}

TEST(Providers, RunHeadingsReplaceTheirPlaceholdersInOrder) {
    const auto& invariant = *CultureInfo::InvariantCulture();
    EXPECT_EQ(P::RunHeading("$TITLE / Run $RUN_INDEX of $RUN_COUNT", 1, 2, "$TITLE", "Time Series",
                            invariant),
              "Time Series / Run 1 of 2");
    // The title is put in last, so placeholders inside it stay as they are.
    EXPECT_EQ(P::RunHeading("$TITLE $RUN_INDEX", 3, 4, "$TITLE", "$RUN_COUNT", invariant),
              "$RUN_COUNT 3");
}

TEST(Providers, ChartsWithoutARegisteredRendererRefuseToMakeOne) {
    const auto panel = std::make_shared<RecordingPanel>();
    const auto experiment = std::make_shared<const E::Experiment>();
    const E::ExperimentContext<E::ExperimentWriter> context(
        experiment, "", E::ExperimentFilePathModule::Resolve(), E::ExperimentWriter{});
    // The chart tests of this executable register the real renderers: take
    // them out for this test and put them back after it.
    using Extremum = P::RendererFactoryRegistry<P::ExtremumChartProvider>;
    using Deviation = P::RendererFactoryRegistry<P::DeviationChartProvider>;
    const auto extremumBefore = Extremum::Get();
    const auto deviationBefore = Deviation::Get();
    // A null factory stands for no registration, and creating a renderer then throws instead of
    // returning null.
    Extremum::Register(nullptr);
    EXPECT_THROW(P::ExtremumChartProvider(panel).CreateRenderer(context),
                 Corvanta::Base::NotSupportedException);
    // Reached even if the expectation above fails, since EXPECT macros let the test go on.
    Extremum::Register(extremumBefore);

    // The least a factory can return: it posts nothing, and its simulation part yields an empty
    // disposable, so there is nothing to release.
    struct NullRenderer final : E::IExperimentRenderer {
        void BeginRendering() override {}
        Zelmora::Eventive<Zelmora::Disposable> Simulate(const Zelmora::PredefinedSignalSet&,
                                                        const R::ResultSetPtr&) override {
            return Zelmora::Eventive<Zelmora::Disposable>::From(Zelmora::Disposable());
        }
        void EndRendering() override {}
    };
    std::string seenTitle;
    // The factory refers to seenTitle on this test's stack, so it must not stay registered after
    // the test returns.
    Deviation::Register(
        [&](const P::DeviationChartProvider& p, const E::ExperimentContext<E::ExperimentWriter>&) {
            seenTitle = p.Title();
            return std::make_shared<NullRenderer>();
        });
    P::DeviationChartProvider deviation(panel);
    deviation.SetTitle("Spread");
    EXPECT_NE(deviation.CreateRenderer(context), nullptr);
    // The factory receives the provider as it is when the renderer is created, so a title set
    // after construction is seen.
    EXPECT_EQ(seenTitle, "Spread");
    Deviation::Register(deviationBefore);
}

}  // namespace

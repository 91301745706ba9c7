/*
 * Runs small experiments through the providers of the last-value panel, table and statistics, and
 * compares the controls posted to a recording panel with exact expectations. A test usually builds
 * a model with Constant, passes it with a provider to Execute, and reads the result back through
 * Content or Texts. The fixture's panel is the link between both halves: the provider is
 * constructed with it and the reading helpers look at it. A test that executes more than once
 * therefore replaces the panel before it makes the next provider. The CSV and grid functions are
 * also called directly with hand-made input.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/ExperimentTestSupport.h"
#include "basis/base/CultureInfo.h"
#include "basis/base/NumberText.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueProviders.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueStatsPanelRenderer.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueTablePanelRenderer.h"
#include "simulation/Simulation.Zelmora.Results/ResultItems.h"
#include "simulation/Simulation.Zelmora/ParameterModule.h"
#include "simulation/Simulation.Zelmora/TimingStats.h"

namespace {

using namespace ExperimentTestSupport;
using Corvanta::Base::CultureInfo;
using ::testing::ElementsAre;

// A model whose run with index r has count(r) double values v1, v2, ...,
// value i reading f(r, i, time).
E::ExperimentModel IndexModel(std::function<int(int)> count,
                              std::function<double(int, int, double)> f) {
    // Both functions are captured by value because the model is run after this function has
    // returned and its parameters are gone.
    return E::ExperimentModel([count, f](const Zelmora::Run& run) {
        // The index is zero-based: the first run reads 0, which the expected values in the tests
        // build on.
        const int r = Zelmora::ParameterModule::RunIndex()(run);
        std::vector<R::ResultSource> sources;
        // The count is asked for the run at hand, so a model can give its runs different numbers
        // of series. Numbering starts at 1, so f receives 1 for v1, not 0.
        for (int i = 1; i <= count(r); ++i)
            sources.push_back(
                DoubleSource("v" + std::to_string(i),
                             Zelmora::Dynamics<double>(
                                 [f, r, i](const Zelmora::Point& p) { return f(r, i, p.Time); })));
        return R::ResultSetModule::Create(std::move(sources));
    });
}

// Every run has the same number of series and time is ignored, so the value at the final time
// point is f(r, i) whatever the time specs of the experiment are.
E::ExperimentModel Constant(int count, std::function<double(int, int)> f) {
    return IndexModel([count](int) { return count; },
                      [f](int r, int i, double) { return f(r, i); });
}

// GoogleTest constructs a new fixture for each test, so posts recorded by one test cannot show up
// in another.
class LastValueTest : public ::testing::Test {
protected:
    // Makes the experiment under `culture` (the culture at construction is
    // the experiment's) and executes it with the provider.
    void Execute(const E::ExperimentProviderPtr<E::ExperimentWriter>& provider,
                 E::ExperimentModel model, int runs, const std::string& culture = "",
                 int processors = 1) {
        // The number of runs is part of the experiment, while the number of processors goes into
        // the environment below; the same experiment can so be executed serially or in parallel.
        const std::shared_ptr<E::Experiment> experiment = ExperimentUnder(culture, runs);
        // An error in a run comes out of Run() as an exception and passes through Execute; the
        // test of differing series counts catches it there.
        E::ExperimentIterationModule::IterateRenderingAsync(
            experiment, std::move(model), {provider}, streams.Environment(processors))
            .Run();
    }

    P::PanelContent Content() const { return panel->Only(); }

    // Other kinds of control, such as grids and text boxes, are skipped without a failure, so a
    // test that depends on their absence has to check the size of the content as well.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& c : Content())
            if (const auto* block = std::get_if<P::TextBlock>(&c)) texts.push_back(block->Text);
        return texts;
    }

    // Shared with the provider made from it. Assigning a new panel here leaves an existing
    // provider on the old one, so the replacement has to come before the provider is made.
    std::shared_ptr<RecordingPanel> panel = std::make_shared<RecordingPanel>();
    Streams streams;
};

// Builds the block expected for a value line or a grid cell: stretched and without a margin.
// Headings differ in both respects and are written out in full by the tests.
P::TextBlock Plain(std::string text, P::FontWeight weight = P::FontWeight::Normal) {
    return P::TextBlock{std::move(text), weight, P::HAlignment::Stretch, {}};
}

// ---- the panel of last values ------------------------------------------

TEST_F(LastValueTest, PanelOfOneRunShowsTheFinalValuesUnderTheTitle) {
    auto provider = std::make_shared<P::LastValuePanelProvider>(panel);
    Execute(provider, GrowthModel(2), 1);
    const auto content = Content();
    // An ASSERT, since the indexing below would read past the end of a shorter content.
    ASSERT_EQ(content.size(), 4u);
    EXPECT_EQ(std::get<P::TextBlock>(content[0]),
              (P::TextBlock{
                  "The Last Values", P::FontWeight::Bold, P::HAlignment::Center, {0, 20, 0, 10}}));
    EXPECT_EQ(std::get<P::TextBlock>(content[1]),
              (P::TextBlock{"It shows the values in the final time point(s).",
                            P::FontWeight::Normal,
                            P::HAlignment::Stretch,
                            {0, 10, 0, 10}}));
    // Both series end at the same value, so these two lines also check that each value stands
    // under its own name and in the order of the series.
    EXPECT_EQ(std::get<P::TextBlock>(content[2]), Plain("x1 = 2.5937424601"));
    EXPECT_EQ(std::get<P::TextBlock>(content[3]), Plain("x2 = 2.5937424601"));
}

TEST_F(LastValueTest, PanelOfSeveralRunsHasAHeadingPerRunAndTheCultureOfTheExperiment) {
    auto provider = std::make_shared<P::LastValuePanelProvider>(panel);
    provider->SetDescription("");
    // The run index starts at 0 but the headings count from 1, so "Run 1 of 3" stands above 0 +
    // 0.5, written as 0,5 with the decimal comma of ru-RU.
    Execute(provider, Constant(1, [](int r, int) { return r + 0.5; }), 3, "ru-RU");
    EXPECT_THAT(Texts(), ElementsAre("The Last Values", "The Last Values / Run 1 of 3", "v1 = 0,5",
                                     "The Last Values / Run 2 of 3", "v1 = 1,5",
                                     "The Last Values / Run 3 of 3", "v1 = 2,5"));
    const auto heading = std::get<P::TextBlock>(Content()[1]);
    EXPECT_EQ(heading.Weight, P::FontWeight::Medium);
    EXPECT_EQ(heading.HorizontalAlignment, P::HAlignment::Center);
    EXPECT_EQ(heading.Margin, (P::Thickness{0, 10, 0, 10}));
}

TEST_F(LastValueTest, PanelWithoutRunsShowsTheTitleAndTheDescriptionOnly) {
    auto provider = std::make_shared<P::LastValuePanelProvider>(panel);
    // With no runs there are no values to show, yet the panel still receives a post.
    Execute(provider, GrowthModel(), 0);
    EXPECT_THAT(Texts(),
                ElementsAre("The Last Values", "It shows the values in the final time point(s)."));
}

// ---- the table of last values ------------------------------------------

std::vector<std::string> Lines(const std::string& text) {
    // Cuts the text after every line feed and drops the feed: "a\nb\n" gives "a" and "b", and the
    // search position ends at 4, the size of the text. A rest without a line feed is reported as a
    // failure and is not among the returned lines.
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    EXPECT_EQ(from, text.size()) << "the text does not end with a line feed";
    return lines;
}

// Returns the text of the first text box. If there is none, the failure is recorded but the test
// goes on with an empty text, so its own comparison may fail too.
std::string TableOf(const P::PanelContent& content) {
    for (const auto& c : content)
        if (const auto* box = std::get_if<P::ReadOnlyTextBox>(&c)) return box->Text;
    ADD_FAILURE() << "no table";
    return {};
}

TEST_F(LastValueTest, TableOfTwoRunsHasARunHeaderAndOneRowPerRun) {
    auto provider = std::make_shared<P::LastValueTablePanelProvider>(panel);
    provider->SetWidth(800);
    // The value 10 * r + i tells run and series apart in each cell: 12 can only be v2 of the run
    // with index 1. Two processors are used, and the rows are still expected in the order of the
    // runs.
    Execute(provider, Constant(3, [](int r, int i) { return 10 * r + i; }), 2, "", 2);
    const auto content = Content();
    // The description is not shown.
    ASSERT_EQ(content.size(), 3u);
    EXPECT_EQ(std::get<P::TextBlock>(content[0]),
              (P::TextBlock{
                  "Last Value Table", P::FontWeight::Bold, P::HAlignment::Center, {0, 20, 0, 10}}));
    EXPECT_EQ(
        std::get<P::TextBlock>(content[1]),
        (P::TextBlock{
            "Browse the CSV data", P::FontWeight::Medium, P::HAlignment::Center, {0, 10, 0, 10}}));
    const auto& box = std::get<P::ReadOnlyTextBox>(content[2]);
    EXPECT_EQ(box.Width, 800);
    // Only the width was set above, so this height is the provider's default.
    EXPECT_EQ(box.Height, 500);
    EXPECT_EQ(box.HorizontalAlignment, P::HAlignment::Left);
    EXPECT_EQ(box.Margin, (P::Thickness{10, 0, 0, 0}));
    // The Run column holds the zero-based index, unlike the headings of the value panel, which
    // count from 1.
    EXPECT_THAT(Lines(box.Text), ElementsAre("Run,v1,v2,v3", "0,1,2,3", "1,11,12,13"));
}

TEST_F(LastValueTest, TableSeparatorFollowsTheCultureUnlessItIsGiven) {
    struct Case {
        std::string culture, separator;
        std::vector<std::string> lines;
    };
    // The first three cases leave the separator to the culture: ru-RU writes a decimal comma and
    // so gets a semicolon, the others a comma. The last case gives a tab, which replaces the
    // separator but leaves the decimal comma of the numbers alone. The values are 1 - 0.5 and 2 -
    // 0.5.
    for (const Case& c : std::vector<Case>{{"ru-RU", "", {"Run;v1;v2", "0;0,5;1,5"}},
                                           {"", "", {"Run,v1,v2", "0,0.5,1.5"}},
                                           {"en-US", "", {"Run,v1,v2", "0,0.5,1.5"}},
                                           {"ru-RU", "\t", {"Run\tv1\tv2", "0\t0,5\t1,5"}}}) {
        panel = std::make_shared<RecordingPanel>();
        auto provider = std::make_shared<P::LastValueTablePanelProvider>(panel);
        provider->SetSeparator(c.separator);
        Execute(provider, Constant(2, [](int, int i) { return i - 0.5; }), 1, c.culture);
        EXPECT_EQ(Lines(TableOf(Content())), c.lines) << c.culture;
    }
}

TEST_F(LastValueTest, TableRowsAreMissingForRunsTheFilterRefuses) {
    auto provider = std::make_shared<P::LastValueTablePanelProvider>(panel);
    // Only the second of three runs passes.
    provider->SetFilter(Zelmora::Eventive<bool>(
        [](const Zelmora::Point& p) { return Zelmora::ParameterModule::RunIndex()(*p.Run) == 1; }));
    Execute(provider, Constant(1, [](int r, int) { return r; }), 3);
    // The surviving row keeps its run index 1 instead of being renumbered to 0, and the header is
    // complete although the first run was refused.
    EXPECT_THAT(Lines(TableOf(Content())), ElementsAre("Run,v1", "1,1"));
}

TEST(LastValueTableCsv, FieldsThatWouldBreakTheTableAreQuotedAsInTheTablePanel) {
    // The three rows stand for runs 0, 1 and 2. The nullopt of run 1 leaves out its line but still
    // uses up its index, so the next line starts with 2. A field is quoted if it holds the
    // separator, a quote or a line feed, and an inner quote is doubled: x"y becomes "x""y".
    const std::string text = P::LastValueTablePanelRenderer::CsvText(
        {"a,b", "c"},
        {std::vector<std::string>{"1", "x\"y"}, std::nullopt,
         std::vector<std::string>{"two\nlines", ""}},
        ",");
    EXPECT_EQ(text, "Run,\"a,b\",c\n0,1,\"x\"\"y\"\n2,\"two\nlines\",\n");
    // Without series and runs the header remains, with its line feed but without a separator after
    // Run.
    EXPECT_EQ(P::LastValueTablePanelRenderer::CsvText({}, {}, ";"), "Run\n");
}

// ---- headers over runs -------------------------------------------------

TEST_F(LastValueTest, ARunSelectingAnotherNumberOfValuesFailsTheExecution) {
    // A factory instead of a finished provider: the lambdas capture by reference and read the
    // fixture's panel when called, which is after the loop has replaced it.
    struct Case {
        std::function<E::ExperimentProviderPtr<E::ExperimentWriter>()> provider;
        std::string message;
    };
    const std::vector<Case> cases{
        {[&] { return std::make_shared<P::LastValueStatsPanelProvider>(panel); },
         "Series of different lengths are returned for different runs when collecting "
         "statistics."},
        {[&] { return std::make_shared<P::LastValueTablePanelProvider>(panel); },
         "Series of different lengths are returned for different runs when rendering the CSV "
         "table."}};
    for (const Case& c : cases) {
        panel = std::make_shared<RecordingPanel>();
        // Three values in the first run, four in the second; one processor
        // runs them in this order.
        const auto model =
            IndexModel([](int r) { return r == 0 ? 3 : 4; }, [](int, int i, double) { return i; });
        // Caught by hand because the exact message is compared, which EXPECT_THROW does not do.
        try {
            Execute(c.provider(), model, 2);
            ADD_FAILURE() << "no failure for " << c.message;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // A failed execution must not leave a partial result on the panel.
        EXPECT_TRUE(panel->Posts().empty());
    }
    // Other names of the same number are not compared.
    panel = std::make_shared<RecordingPanel>();
    auto provider = std::make_shared<P::LastValueStatsPanelProvider>(panel);
    provider->SetTransform([](const R::ResultSetPtr& set) {
        return R::ResultSetModule::TryRenameAll(
            [](const std::string& name) { return std::optional<std::string>(name + "!"); }, set);
    });
    EXPECT_NO_THROW(Execute(provider, Constant(2, [](int, int i) { return i; }), 2));
}

// ---- statistics of last values -----------------------------------------

std::string Cell(const P::Grid& grid, int row, int column) {
    // A cell is found under its starting position only, so a heading that spans two columns is at
    // column 0 and not at column 1. The fallback text matches no expected cell, so a missing cell
    // fails the comparison.
    for (const auto& cell : grid.Cells)
        if (cell.Row == row && cell.Column == column) return cell.Content.Text;
    return "<none>";
}

std::vector<P::Grid> GridsOf(const P::PanelContent& content) {
    // The grids are copied, which lets callers pass a temporary content and keep the result. Their
    // order is that of the content, one grid per series.
    std::vector<P::Grid> grids;
    for (const auto& c : content)
        if (const auto* g = std::get_if<P::Grid>(&c)) grids.push_back(*g);
    return grids;
}

TEST_F(LastValueTest, StatisticsSummariseTheFinalValuesOfAllRunsPerSeries) {
    auto provider = std::make_shared<P::LastValueStatsPanelProvider>(panel);
    Execute(provider, Constant(2, [](int r, int i) { return i * (r + 1.0); }), 3);
    const auto content = Content();
    ASSERT_EQ(content.size(), 4u);
    EXPECT_EQ(std::get<P::TextBlock>(content[0]), (P::TextBlock{"Last Value Statistics",
                                                                P::FontWeight::Medium,
                                                                P::HAlignment::Center,
                                                                {0, 20, 0, 10}}));
    EXPECT_EQ(std::get<P::TextBlock>(content[1]).Text,
              "This section displays the statistics summary collected in final time points.");
    const auto grids = GridsOf(content);
    ASSERT_EQ(grids.size(), 2u);
    const P::Grid& g = grids[0];
    // One heading row and five rows of figures. The heading is a single cell spanning both
    // columns, so the cell count below is 1 + 5 * 2 = 11.
    EXPECT_EQ(g.RowCount, 6);
    EXPECT_EQ(g.ColumnCount, 2);
    EXPECT_EQ(g.Width, 400);
    EXPECT_EQ(g.HorizontalAlignment, P::HAlignment::Left);
    EXPECT_EQ(g.VerticalAlignment, P::VAlignment::Top);
    EXPECT_EQ(g.Margin, (P::Thickness{10, 10, 0, 10}));
    ASSERT_EQ(g.Cells.size(), 11u);
    EXPECT_EQ(g.Cells[0], (P::GridCell{0, 0, 2, Plain("v1", P::FontWeight::Medium)}));
    EXPECT_EQ(g.Cells[1], (P::GridCell{1, 0, 1, Plain("mean")}));
    EXPECT_EQ(g.Cells[2], (P::GridCell{1, 1, 1, Plain("2")}));
    // v1 takes 1, 2, 3 over the runs and v2 takes 2, 4, 6.
    const std::vector<std::pair<std::string, std::string>> v1{
        {"mean", "2"}, {"deviation", ""}, {"minimum", "1"}, {"maximum", "3"}, {"count", "3"}};
    for (int row = 1; row <= 5; ++row) {
        EXPECT_EQ(Cell(g, row, 0), v1[row - 1].first);
        // Row 2 is the deviation; it is checked with a tolerance further down, so its entry in the
        // table above is only a placeholder.
        if (row != 2) {
            EXPECT_EQ(Cell(g, row, 1), v1[row - 1].second);
        }
    }
    // The deviation comes from the mean of squares, exact only to rounding.
    auto number = [](const std::string& text) {
        // Text that is not a number becomes -1, which lies outside the tolerance around both
        // expected deviations and so fails.
        return Corvanta::Base::ParseDouble(text).value_or(-1);
    };
    // The divisor is n - 1: v1 is off its mean 2 by -1, 0 and 1, so the squares sum to 2, and 2 /
    // 2 gives 1. For v2 the sum is 8, 8 / 2 is 4, and the root is 2. Dividing by 3 would give
    // about 0.816 for v1.
    EXPECT_NEAR(number(Cell(g, 2, 1)), 1, 1e-12);
    EXPECT_NEAR(number(Cell(grids[1], 2, 1)), 2, 1e-12);
    EXPECT_EQ(Cell(grids[1], 0, 0), "v2");
    EXPECT_EQ(Cell(grids[1], 1, 1), "4");
}

TEST_F(LastValueTest, StatisticsOfOneObservationAndOfNone) {
    auto one = std::make_shared<P::LastValueStatsPanelProvider>(panel);
    Execute(one, Constant(1, [](int, int) { return 2.5; }), 1, "ru-RU");
    auto g = GridsOf(Content()).at(0);
    EXPECT_EQ(Cell(g, 1, 1), "2,5");
    // With a single observation the n - 1 divisor would be zero; the deviation is expected as 0,
    // not as NaN.
    EXPECT_EQ(Cell(g, 2, 1), "0");
    EXPECT_EQ(Cell(g, 5, 1), "1");

    panel = std::make_shared<RecordingPanel>();
    auto none = std::make_shared<P::LastValueStatsPanelProvider>(panel);
    none->SetFilter(Zelmora::Eventive<bool>::From(false));
    // The filter refuses every run, yet the series keeps its grid: the count is 0 and the mean,
    // having nothing to average, is NaN.
    Execute(none, Constant(1, [](int, int) { return 2.5; }), 2);
    g = GridsOf(Content()).at(0);
    EXPECT_EQ(Cell(g, 1, 1), "NaN");
    EXPECT_EQ(Cell(g, 5, 1), "0");
}

TEST_F(LastValueTest, StatisticsValuesAreMergedAndNormalisedOnesGetTheirRow) {
    // Every run gives statistics of two observations, r and r + 10.
    E::ExperimentModel stats([](const Zelmora::Run& run) {
        // Over three runs the observations are 0 and 10, 1 and 11, 2 and 12. Merging them gives
        // minimum 0, maximum 12 and count 6; taking just one number per run would give count 3.
        const int r = Zelmora::ParameterModule::RunIndex()(run);
        const auto s = Zelmora::DoubleSamplingStats::Empty().Add(r).Add(r + 10.0);
        auto value = R::ResultValue<Zelmora::DoubleSamplingStats>::FromData(
            "w", Zelmora::Eventive<Zelmora::DoubleSamplingStats>::From(s),
            R::ResultSignal::NewUnknownResultSignal(),
            R::ResultId::NewCustomResultId(std::nullopt));
        return R::ResultSetModule::Create({R::ResultSource::NewResultItemSource(
            std::make_shared<const R::DoubleStatsResultItem>(std::move(value)))});
    });
    auto provider = std::make_shared<P::LastValueStatsPanelProvider>(panel);
    Execute(provider, stats, 3);
    const auto g = GridsOf(Content()).at(0);
    EXPECT_EQ(g.RowCount, 6);
    EXPECT_EQ(Cell(g, 3, 1), "0");   // the smallest observation of all runs
    EXPECT_EQ(Cell(g, 4, 1), "12");  // the largest
    EXPECT_EQ(Cell(g, 5, 1), "6");   // every observation counts

    // Calls the grid function directly with normalised timing statistics, which adds a row for the
    // flag: heading, five figures and the flag make 7 rows, the flag at index 6. The width is the
    // argument 300, not the provider's 400.
    const auto normalised = P::LastValueStatsPanelRenderer::StatsGrid(
        "n", Zelmora::DoubleTimingStats::Empty().Add(0, 1).Add(1, 3).Add(2, 3).Normalise(3), 300,
        E::ExperimentFormatInfo(
            std::make_shared<const R::ResultFormatInfo>(CultureInfo::GetCultureInfo(""))));
    EXPECT_EQ(normalised.RowCount, 7);
    EXPECT_EQ(normalised.Width, 300);
    EXPECT_EQ(Cell(normalised, 6, 0), "is the statistics normalised?");
    EXPECT_EQ(Cell(normalised, 6, 1), "true");
}

TEST_F(LastValueTest, StatisticsOverParallelRunsEqualThoseOfASerialExecution) {
    // Forty runs with values that differ from run to run.
    const auto model = Constant(3, [](int r, int i) { return std::sin(r * 1.7 + i) * (r % 7); });
    // Gives one row per series, with rows 1 to 5 of the grid at indexes 0 to 4: mean, deviation,
    // minimum, maximum, count. A fresh panel per call keeps the two executions apart.
    auto numbers = [&](int processors) {
        panel = std::make_shared<RecordingPanel>();
        Execute(std::make_shared<P::LastValueStatsPanelProvider>(panel), model, 40, "", processors);
        std::vector<std::vector<double>> values;
        for (const auto& g : GridsOf(Content())) {
            auto& row = values.emplace_back();
            for (int r = 1; r <= 5; ++r)
                row.push_back(Corvanta::Base::ParseDouble(Cell(g, r, 1)).value_or(-1e300));
        }
        return values;
    };
    const auto serial = numbers(1);
    const auto parallel = numbers(8);
    ASSERT_EQ(serial.size(), 3u);
    ASSERT_EQ(parallel.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        // The mean and the deviation may differ in the last bits with the
        // order of the merges; the extremes and the count may not.
        EXPECT_NEAR(parallel[k][0], serial[k][0], 1e-12);
        EXPECT_NEAR(parallel[k][1], serial[k][1], 1e-12);
        EXPECT_EQ(parallel[k][2], serial[k][2]);
        EXPECT_EQ(parallel[k][3], serial[k][3]);
        // Compared with the number of runs itself, so an observation lost or counted twice in both
        // executions would still be noticed.
        EXPECT_EQ(parallel[k][4], 40);
    }
}

}  // namespace

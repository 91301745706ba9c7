/*
 * Checks the CSV text and the panel layout made from simulation results. Tests of whole tables
 * configure the provider held by a TableRun, call Execute to run the experiment and render it, and
 * then read the recorded content back. The provider's settings have to be in place before Execute,
 * because the rendering takes place during the run. The quoting rule is also tested without a
 * simulation, through AppendCsvField and CsvText.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "tests/support/ExperimentTestSupport.h"
#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/CsvText.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueProviders.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/LastValueTablePanelRenderer.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TablePanelProvider.h"
#include "simulation/Simulation.Zelmora.Results/ResultItems.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"

namespace {

using namespace ExperimentTestSupport;
using ::testing::ElementsAre;

// Treats the line feed as a terminator, not a separator: "a\nb\n" gives two lines, and text after
// the last line feed is reported as a failure and left out. A line feed inside a quoted field
// splits too, so tables with such fields must be searched as whole text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    EXPECT_EQ(from, text.size()) << "the text does not end with a line feed";
    return lines;
}

// The panel is declared before the provider because members are initialised in declaration order
// and the provider is constructed from the panel.
struct TableRun {
    std::shared_ptr<RecordingPanel> panel = std::make_shared<RecordingPanel>();
    std::shared_ptr<P::TablePanelProvider> provider =
        std::make_shared<P::TablePanelProvider>(panel);
    std::shared_ptr<E::Experiment> experiment;

    // Builds the experiment under `culture` (the thread's culture at
    // construction is the experiment's) and runs it on the pool.
    void Execute(const std::string& culture, E::ExperimentModel model = GrowthModel(),
                 int runs = 1) {
        // Each call replaces the experiment, while the panel and the provider stay the same.
        experiment = ExperimentUnder(culture, runs);
        // The final get() waits for the run, so that a test reads the panel only after the
        // rendering has ended.
        E::ExperimentIterationModule::IterateRenderingAsync(experiment, std::move(model),
                                                            {provider})
            .Start()
            .get();
    }

    P::PanelContent Content() const { return panel->Only(); }
    // The texts of the text boxes, in order.
    std::vector<std::string> Tables() const {
        // get_if gives null for the title, the description and the captions, which leaves one text
        // per run, in run order.
        std::vector<std::string> tables;
        for (const auto& c : Content())
            if (const auto* box = std::get_if<P::ReadOnlyTextBox>(&c)) tables.push_back(box->Text);
        return tables;
    }
};

TEST(TablePanel, TheGrowthModelUnderTheInvariantCulture) {
    TableRun t;
    t.Execute("");
    ASSERT_EQ(t.Tables().size(), 1u);
    // x grows by a tenth per step. The long fractions are the exact doubles: the time is a step
    // number times 0.1, so step 3 is 0.30000000000000004 and step 6 is 0.6000000000000001. Adding
    // 0.1 repeatedly would give 0.6 at step 6 and fail here.
    EXPECT_THAT(Lines(t.Tables()[0]),
                ElementsAre("time,x", "0,1", "0.1,1.1", "0.2,1.2100000000000002",
                            "0.30000000000000004,1.3310000000000002", "0.4,1.4641000000000002",
                            "0.5,1.61051", "0.6000000000000001,1.7715610000000002",
                            "0.7000000000000001,1.9487171", "0.8,2.1435888100000002",
                            "0.9,2.357947691", "1,2.5937424601"));
}

TEST(TablePanel, ADecimalCommaCultureSeparatesFieldsBySemicolonsAndWritesTheTimeItsWay) {
    TableRun t;
    t.Execute("ru-RU");
    const auto lines = Lines(t.Tables().at(0));
    // Stops the test before lines[3] could be read out of range.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "time;x");
    EXPECT_EQ(lines[1], "0;1");
    // With a comma between the fields this row would read "0,1,1,1", and its two numbers could not
    // be told apart.
    EXPECT_EQ(lines[2], "0,1;1,1");
    EXPECT_EQ(lines[3], "0,2;1,2100000000000002");
}

TEST(TablePanel, AnExplicitSeparatorWinsOverTheCulture) {
    TableRun t;
    t.provider->SetSeparator("\t");
    t.Execute("ru-RU");
    // Only the separator is replaced; both numbers keep the decimal comma of the culture. Index 2
    // is the row of time 0.1, after the header and time 0.
    EXPECT_EQ(Lines(t.Tables().at(0))[2], "0,1\t1,1");
}

TEST(TablePanel, AFilterThatIsNeverTrueLeavesTheHeaderAndAnEmptySelectionOnlyTheTime) {
    TableRun never;
    // The filter drops rows, not the header, so the table is one line long instead of empty.
    never.provider->SetFilter(Zelmora::Eventive<bool>::From(false));
    never.Execute("");
    EXPECT_EQ(never.Tables().at(0), "time,x\n");

    TableRun empty;
    empty.provider->SetSeries(R::ResultTransformModule::Empty());
    empty.Execute("");
    const auto lines = Lines(empty.Tables().at(0));
    // One header and eleven time points, 0 to 1 in steps of 0.1. The time column does not depend
    // on the selected series.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "time");
    EXPECT_EQ(lines[2], "0.1");
}

TEST(TablePanel, AFilterDecidesAtEveryTimePoint) {
    TableRun t;
    // The condition is computed from the simulation time at each point. The limit 0.75 lies
    // between the grid times 0.7 and 0.8, so rounding of the times cannot change which rows pass.
    t.provider->SetFilter(Zelmora::Eventive<bool>::From(Zelmora::DynamicsModule::Map(
        [](double time) { return time > 0.75; }, Zelmora::DynamicsModule::Time())));
    t.Execute("");
    EXPECT_THAT(Lines(t.Tables().at(0)), ElementsAre("time,x", "0.8,2.1435888100000002",
                                                     "0.9,2.357947691", "1,2.5937424601"));
}

TEST(TablePanel, TextsThatWouldBreakTheTableAreQuotedAndOthersAreNot) {
    // Makes a result with a constant text value; its name becomes the column header.
    auto text = [](std::string name, std::string value) {
        return R::ResultSource::NewResultItemSource(
            std::make_shared<const R::StringResultItem>(R::ResultValue<std::string>::FromData(
                std::move(name), Zelmora::Eventive<std::string>::From(std::move(value)),
                R::ResultSignal::NewUnknownResultSignal(),
                R::ResultId::NewCustomResultId(std::nullopt))));
    };
    E::ExperimentModel model([&](const Zelmora::Run&) {
        return R::ResultSetModule::Create({text("a,b", "plain"), text("q", "say \"hi\""),
                                           text("n", "two\nlines"), text("r", "x\ry")});
    });
    TableRun t;
    t.Execute("", model);
    const std::string table = t.Tables().at(0);
    // None of the headers contains a line feed, so the first one ends the header line. Only "a,b"
    // holds the separator and needs quotes.
    EXPECT_EQ(table.substr(0, table.find('\n')), "time,\"a,b\",q,n,r");
    // The row is searched for in the whole table because its third value contains a line feed, at
    // which Lines would cut it. The line feeds at both ends of the pattern make it match the
    // complete row of time 0. Inner quotes are doubled, and a lone carriage return is enough to
    // need quoting.
    EXPECT_NE(table.find("\n0,plain,\"say \"\"hi\"\"\",\"two\nlines\",\"x\ry\"\n"),
              std::string::npos)
        << table;
}

TEST(TablePanel, CsvFieldsAreQuotedOnlyForTheSeparatorQuotesAndLineBreaks) {
    struct Case {
        std::string field, separator, expected;
    };
    // The same text may need quotes under one separator and not under another: "1,5" does with a
    // comma but not with a semicolon. For longer separators a part of the separator matters at the
    // edge of a field, not in its middle: "a;" followed by ";;" would read "a;;;".
    for (const Case& c : std::vector<Case>{{"1.5", ",", "1.5"},
                                           {"1,5", ",", "\"1,5\""},
                                           {"1,5", ";", "1,5"},
                                           {"a;b", ";", "\"a;b\""},
                                           {"a||b", "||", "\"a||b\""},
                                           {"a|b", "||", "a|b"},
                                           // Would run into a neighbouring ";;".
                                           {"a;", ";;", "\"a;\""},
                                           {";a", ";;", "\";a\""},
                                           {"a;b", ";;", "a;b"},
                                           {"a-", "-+", "\"a-\""},
                                           {"+a", "-+", "\"+a\""},
                                           {"", ",", ""}}) {
        // AppendCsvField adds to the text it is given, so each case starts with an empty line.
        std::string line;
        P::AppendCsvField(line, c.field, c.separator);
        EXPECT_EQ(line, c.expected) << c.field << " with " << c.separator;
    }
}

// Digits and letters are in the numbers and the headers; quotes and line
// breaks are the quoting's own.  The empty text stays the culture's choice.
TEST(TablePanel, SeparatorsThatNoQuotingKeepsApartAreRefused) {
    auto panel = std::make_shared<RecordingPanel>();
    P::TablePanelProvider table(panel);
    P::LastValueTablePanelProvider last(panel);
    // ";E" and "a," show that a letter is refused at either position, not just as the whole
    // separator.
    for (const std::string bad : {"1", "x", ";E", "\"", "\r", "\n", "a,"}) {
        EXPECT_THROW(table.SetSeparator(bad), Corvanta::Base::ArgumentException) << bad;
        EXPECT_THROW(last.SetSeparator(bad), Corvanta::Base::ArgumentException) << bad;
    }
    // A refused separator is not stored; the initial value is still there.
    EXPECT_EQ(table.Separator(), "");
    for (const std::string good : {"", ";;", "\t", " | "}) {
        EXPECT_NO_THROW(table.SetSeparator(good));
        EXPECT_NO_THROW(last.SetSeparator(good));
    }
}

// A run number and the header go through the same quoting as the fields.
TEST(TablePanel, HeadersAndRunNumbersAreQuotedByTheSameRule) {
    // The first column holds the run, counted from 0 here, while the captions of the table panel
    // count from 1. "a;" and ";1" are quoted since they touch the separator with a semicolon of
    // their own.
    const std::string text = P::LastValueTablePanelRenderer::CsvText(
        {"a;", "b"}, {std::vector<std::string>{";1", "2"}}, ";;");
    EXPECT_EQ(text, "Run;;\"a;\";;b\n0;;\";1\";;2\n");
}

TEST(TablePanel, TheSectionHasATitleADescriptionAndOneCaptionedBoxPerRun) {
    TableRun t;
    t.provider->SetWidth(800);
    t.Execute("", GrowthModel(), 3);
    const auto content = t.Content();
    // Title and description, then a caption and a box for each of the three runs: eight items.
    ASSERT_EQ(content.size(), 2u + 2u * 3u);
    EXPECT_EQ(std::get<P::TextBlock>(content[0]),
              (P::TextBlock{"Table", P::FontWeight::Bold, P::HAlignment::Center, {0, 20, 0, 10}}));
    EXPECT_EQ(std::get<P::TextBlock>(content[1]),
              (P::TextBlock{"This section contains the CSV data with the simulation results.",
                            P::FontWeight::Normal,
                            P::HAlignment::Stretch,
                            {0, 10, 0, 10}}));
    for (int run = 1; run <= 3; ++run) {
        // Run 1 has its caption at index 2 and its box at 3; run 3 has them at 6 and 7.
        const auto& caption = std::get<P::TextBlock>(content[2 * run]);
        EXPECT_EQ(caption.Text, "Browse the CSV data / Run " + std::to_string(run) + " of 3");
        EXPECT_EQ(caption.Weight, P::FontWeight::Medium);
        const auto& box = std::get<P::ReadOnlyTextBox>(content[2 * run + 1]);
        // The width is the one set above; the height was not set and shows the default.
        EXPECT_EQ(box.Width, 800);
        EXPECT_EQ(box.Height, 480);
        EXPECT_EQ(box.HorizontalAlignment, P::HAlignment::Left);
        EXPECT_EQ(box.Margin, (P::Thickness{10, 0, 0, 0}));
        EXPECT_EQ(Lines(box.Text).back(), "1,2.5937424601");
    }
}

TEST(TablePanel, OneRunHasTheLinkTextAsItsCaptionAndNoDescriptionWhenItIsEmpty) {
    TableRun t;
    t.provider->SetDescription("");
    t.Execute("");
    const auto content = t.Content();
    // Title, caption and box: an empty description leaves its block out instead of adding a blank
    // one.
    ASSERT_EQ(content.size(), 3u);
    EXPECT_EQ(std::get<P::TextBlock>(content[1]).Text, "Browse the CSV data");
}

}  // namespace

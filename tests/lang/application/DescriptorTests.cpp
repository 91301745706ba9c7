// The text description of a model: the unit list and the resolving
// algorithm of a domain with its appendix of unresolved units.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "lang/application/CompSystemDescriptor.h"
#include "tests/lang/computations/GraphFakes.h"

namespace Corvanta::Lang::Application::Testing {
namespace {

namespace C = Computations;
namespace D = CompSystemDescriptor;
using C::Testing::GraphTest;

// Builds small graphs by hand, renders them through the descriptor into strings and compares the
// whole text, so a change of wording, blank lines or order fails a test. Units covers the unit
// list and Trace the resolving algorithm of the root domain; each writes to a stream of its own,
// so calls in one test do not add to each other.
class DescriptorTest : public ::testing::Test, public GraphTest {
protected:
    std::string Units() {
        std::ostringstream out;
        D::DescribeUnits(system, out);
        return out.str();
    }
    std::string Trace() {
        std::ostringstream out;
        D::DescribeTrace(system.RootDomain(), out);
        return out.str();
    }
    // The signal text comes from the unit itself, so the expected texts do not fix a type; a unit
    // whose signal has no type gives "[]".
    static std::string Signal(const C::CompUnit& u) {
        const auto& t = u.SyncedSignal().Type;
        return "[" + (t ? t->ToString() : std::string()) + "]";
    }
};

// With no units even the headings are left out.
TEST_F(DescriptorTest, AGraphWithoutUnitsWritesNothing) {
    EXPECT_EQ(Units(), "");
    EXPECT_EQ(Trace(), "");
}

TEST_F(DescriptorTest, UnitsWithTheirLinksAndTheResultingMark) {
    C::CompUnit& a = Define("a");
    a.SetCounter(1);
    C::CompUnit& b = Define("b", {&a});
    EXPECT_EQ(Units(),
              "There are 2 variables defined in the graph, where the resulting variables are "
              "marked as [*]:\n\n"
              "  - resolved [*] a :=  = \n\n"
              "      that depends on {}\n"
              "      that influences {b}\n"
              "      that returns signal " +
                  Signal(a) +
                  " of level Variable\n\n"
                  "  - resolved b :=  = \n\n"
                  "      that depends on {a}\n"
                  "      that influences {}\n"
                  "      that returns signal " +
                  Signal(b) + " of level Variable\n\n");
    // The prefix carries its blank after the mark and the appendix before it, so callers join them
    // to a name without adding one; an unmarked unit gives no blank either.
    EXPECT_EQ(D::GetPrefix(a), "[*] ");
    EXPECT_EQ(D::GetAppendix(a), " [*]");
    EXPECT_EQ(D::GetAppendix(b), "");
}

TEST_F(DescriptorTest, TheTraceNumbersStepsAcrossTheBranchesOfAPhase) {
    C::CompUnit& a = Define("a");
    a.SetCounter(1);
    Define("b", {&a});
    Define("c");
    C::CompUnit& i = Unit("i");
    // The level puts i in the iteration phase, and j follows it there by reading it, though the
    // test sets no level on j.
    i.SetLevel(C::CompLevel::Iterant);
    i.SetRawExpr(C::Testing::Expr());
    Define("j", {&i});
    // Numbers run on over the branches of a phase (a and b are steps 1 and 2, the separate c is
    // step 3) and start again at 1 in the next phase. An empty phase keeps its heading.
    EXPECT_EQ(Trace(),
              "The resolving algorithm for 5 of 5 variable(s) is listed below, where the "
              "resulting steps are marked as [*]:\n\n"
              "  I. Initialization phase\n"
              "\n    step 1 [*]. set a = \n"
              "    step 2. calculate b = \n"
              "\n    step 3. set c = \n"
              "\n  II. Parametrization phase\n"
              "\n  III. Iteration phase\n"
              "\n    step 1. iterate i\n"
              "    step 2. calculate j = \n"
              "\n");
}

// Only a gets an expression. It stays unresolved because its input b has none, so both land in the
// appendix and no phase is written.
TEST_F(DescriptorTest, UnresolvedUnitsAreListedInTheAppendixAndTheirInputsNamed) {
    C::CompUnit& a = Unit("a");
    C::CompUnit& b = Unit("b");
    a.SetRawExpr(C::Testing::Expr({&b}));
    EXPECT_EQ(Trace(),
              "  Appendix. There (is)are 2 of 2 unresolved variable(s) listed below, where the "
              "resulting variables are marked as [*]:\n\n"
              "    issue 1. a;\n"
              "    issue 2. b.\n");
    std::ostringstream out;
    D::DescribeUnit(a, out);
    EXPECT_EQ(out.str(),
              "  - unresolved a :=  = \n\n"
              "      that depends on {b}\n"
              "      that influences {}\n"
              "      that returns signal " +
                  Signal(a) +
                  " of level Variable\n"
                  "      that has undefined input b\n");
    // A unit with no expression is called undefined rather than unresolved, and its entry has no
    // equation.
    std::ostringstream undefined;
    D::DescribeUnit(b, undefined);
    EXPECT_EQ(undefined.str(),
              "  - undefined b\n\n"
              "      that depends on {}\n"
              "      that influences {a}\n"
              "      that returns signal " +
                  Signal(b) + " of level Variable\n");
}

}  // namespace
}  // namespace Corvanta::Lang::Application::Testing

// Equations of model variables over a resultant system: compiling and the
// text exception, the parameters that names resolve to and their chains of
// tokens, renames and re-targets that follow the model, merges, saved
// states, and the parameters' activation.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/variables/ComputationSpaces.h"
#include "basis/variables/ResultantLayers.h"
#include "basis/variables/VariableEquation.h"
#include "basis/variables/VariableException.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnit.h"
#include "lang/terms/CompTerm.h"
#include "tests/basis/variables/NameTree.h"
#include "tests/support/EnUsCulture.h"

namespace Corvanta::Variables::Testing {
namespace {

namespace LC = Lang::Computations;
using Equation = VariableEquation;

std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<none>";
}

Names::NamePathPtr Path(const std::string& text) {
    return Names::NamePath::FromString(text);
}

// Writes the equation's events into a list while it lives.
struct EventLog {
    // The handlers capture this, so a log has to stay where it was built while its subscriptions
    // live. The name is copied into each handler because the parameter of the helper is gone once
    // the helper returns.
    explicit EventLog(Equation& e) {
        auto on = [this](Equation::Event& event, std::string name) {
            subs.push_back(event.Subscribe([this, name](Equation&) { lines.push_back(name); }));
        };
        on(e.TextAssigning(), "assigning");
        on(e.TextAssigned(), "assigned");
        on(e.TextChanging(), "changing");
        on(e.TextChanged(), "changed");
        on(e.TextExceptionChanging(), "exception changing");
        on(e.TextExceptionChanged(), "exception changed");
        on(e.Recompiled(), "recompiled");
        // The rename events pass their own argument type instead of the equation, so the helper
        // above cannot subscribe to them.
        subs.push_back(e.ParameterRenaming().Subscribe(
            [this](const VariableEquationRenameArgs&) { lines.push_back("renaming"); }));
        subs.push_back(e.ParameterRenamed().Subscribe(
            [this](const VariableEquationRenameArgs&) { lines.push_back("renamed"); }));
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), name));
    }
    std::vector<std::string> lines;
    // Declared after the lines, hence destroyed before them: the handlers are released while the
    // list they write to still exists.
    std::vector<Base::Subscription> subs;
};

class VariableEquationTest : public ::testing::Test {
protected:
    // The nodes come first and the system is active before the equation is built, because the
    // equation is constructed on the variable that the system holds for q. The texts in the tests
    // are thus the equation of q, and p and s are its siblings in the same diagram.
    void SetUp() override {
        diagram = project->AddDiagram("D");
        p = diagram->AddNode("p");
        q = diagram->AddNode("q");
        s = diagram->AddNode("s");
        system = MakeVariableItem<ResultantSystem>(*project);
        system->Activate();
        equation = std::make_unique<Equation>(*VariableOf(*q));
        equation->Activate();
    }

    // Gives null when the key has no variable in the system or has one of another kind. The
    // helpers and tests dereference the result directly, so they need a key whose variable exists,
    // as q's does from the set-up on.
    ResultantVariable* VariableOf(Names::INamed& key) {
        return dynamic_cast<ResultantVariable*>(system->Variables().Item(&key).get());
    }
    LC::CompUnit& Unit() { return *VariableOf(*q)->Unit(); }
    // The cast to a reference throws std::bad_cast when the parameter is of another kind, so a
    // wrong type fails the test at once instead of yielding a null.
    Equation::SubParameter& ParameterAt(int i) {
        return dynamic_cast<Equation::SubParameter&>(*equation->Parameters().At(i));
    }

    // Declared first: the items below go before the project.
    std::shared_ptr<Project> project = std::make_shared<Project>("Model");
    std::shared_ptr<Diagram> diagram;
    std::shared_ptr<TreeNode> p, q, s;
    std::shared_ptr<ResultantSystem> system;
    // Declared last and therefore destroyed first, while the system and the variable it was built
    // on are still there.
    std::unique_ptr<Equation> equation;
};

TEST_F(VariableEquationTest, TheSameTextCompilesOnceAndABlankOneGivesNoTerm) {
    // The log is opened before the first assignment, so it sees both calls. The exact list below
    // holds one pass of five events, which also shows that the second call raises nothing, not
    // even "assigning".
    EventLog log(*equation);
    equation->SetText("2 * 3");
    equation->SetText("2 * 3");
    EXPECT_EQ(log.Count("recompiled"), 1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"assigning", "changing", "recompiled", "changed",
                                                   "assigned"}));
    EXPECT_NE(Unit().RawExpr(), nullptr);
    EXPECT_TRUE(VariableOf(*q)->IsDefined());

    // A blank text is no syntax error. The term and the unit's expression are cleared and the
    // variable becomes undefined, but no exception is stored and the three blanks stay as the
    // text.
    equation->SetText("   ");
    EXPECT_EQ(equation->RawTerm(), nullptr);
    EXPECT_EQ(Unit().RawExpr(), nullptr);
    EXPECT_EQ(equation->GetTextException(), nullptr);
    EXPECT_EQ(equation->Text(), "   ");
    EXPECT_FALSE(VariableOf(*q)->IsDefined());
}

TEST_F(VariableEquationTest, ASyntaxErrorBecomesTheTextExceptionAtItsUtf16Position) {
    // The offending ")" stands at offset 4 after a one-letter name, however
    // many bytes the letter takes.
    for (const std::string text : {"a + )", "\xD0\xB6 + )"}) {
        SCOPED_TRACE(text);
        // A valid text goes in first, so that the empty tokens and null expression below prove
        // that the failing text cleared an earlier result rather than found nothing there.
        equation->SetText("1");
        ASSERT_NE(Unit().RawExpr(), nullptr);
        EXPECT_EQ(Message([&] { equation->SetText(text); }), "<none>");
        EXPECT_EQ(equation->Text(), text);
        EXPECT_TRUE(equation->Tokens().empty());
        EXPECT_EQ(equation->RawTerm(), nullptr);
        EXPECT_EQ(Unit().RawExpr(), nullptr);
        auto error = std::dynamic_pointer_cast<const VariableException>(equation->GetTextException());
        ASSERT_NE(error, nullptr);
        const std::string message = error->what();
        // The suffix " (position: 4)" is 14 characters long, so the check holds whatever wording
        // stands before it.
        EXPECT_EQ(message.substr(message.size() - 14), " (position: 4)") << message;
        EXPECT_EQ(error->Position(), 4);
    }

    // The exception of the last loop pass is still stored here. The single changing and changed
    // pair below is therefore its removal by a text that compiles.
    EventLog log(*equation);
    equation->SetText("p + 1");
    EXPECT_EQ(equation->GetTextException(), nullptr);
    EXPECT_EQ(log.Count("exception changing"), 1);
    EXPECT_EQ(log.Count("exception changed"), 1);
    EXPECT_NE(Unit().RawExpr(), nullptr);
}

TEST_F(VariableEquationTest, RefusedTextNeverEscapes) {
    // Appended rather than concatenated: GCC 12 reports a false array-bounds
    // fault in operator+ of temporaries here.
    std::string deep(300, '(');
    deep += '1';
    deep.append(300, ')');
    std::string sum = "p";
    // Ends with 2001 operands in one flat sum, while the text above nests 300 parentheses around a
    // single number. One is long and the other deep, and both have to end as a stored exception
    // and not as a crash or a throw.
    for (int i = 0; i < 2000; ++i) sum += " + p";
    struct Case {
        std::string text;
        bool format;
    };
    // The flag tells which kind of exception is stored: a name that ends in a dot gives a
    // FormatException, the other texts a VariableException. The two checks below together demand
    // exactly the expected kind.
    for (const Case& c : std::vector<Case>{{deep, false}, {"(1 + 2", false}, {"if 1 then 2", false},
                                           {sum, false}, {"x. + 1", true}}) {
        // Two of the texts run to hundreds or thousands of characters, so the trace shows just
        // their beginning.
        SCOPED_TRACE(c.text.substr(0, 20));
        EXPECT_EQ(Message([&] { equation->SetText(c.text); }), "<none>");
        const auto& error = equation->GetTextException();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(dynamic_cast<const Base::FormatException*>(error.get()) != nullptr, c.format);
        EXPECT_EQ(dynamic_cast<const VariableException*>(error.get()) != nullptr, !c.format);
        EXPECT_EQ(equation->Text(), c.text);
        EXPECT_EQ(Unit().RawExpr(), nullptr);
    }
}

TEST_F(VariableEquationTest, ANameUsedThriceIsOneParameterThatARenameRewrites) {
    // The doubled blanks are deliberate input: the rename below has to replace the three names and
    // leave the spacing between them as typed.
    equation->SetText("p  *  p + p");
    ASSERT_EQ(equation->Parameters().Count(), 1);
    Equation::SubParameter& parameter = ParameterAt(0);
    EXPECT_EQ(Names::NamePath::ToString(parameter.ParameterName().get()), "p");
    EXPECT_EQ(parameter.ParameterTarget(), p.get());
    // The chain links the tokens that stand for the same name, here the three occurrences of p, so
    // one parameter can rewrite them all.
    EXPECT_EQ(parameter.ChainLength(), 3);
    EXPECT_TRUE(parameter.IsActive());
    const LC::CompExprPtr expr = Unit().RawExpr();
    ASSERT_NE(expr, nullptr);

    // The rename comes from the model. It rewrites the three tokens but reports one text change
    // and no recompilation, and the unit keeps the very expression object it had, because the term
    // still reads the same variable under a new name.
    EventLog log(*equation);
    p->SetName(Names::Name::FromText("r"));
    EXPECT_EQ(equation->Text(), "r  *  r + r");
    EXPECT_EQ(log.Count("recompiled"), 0);
    EXPECT_EQ(log.Count("changed"), 1);
    EXPECT_EQ(Unit().RawExpr(), expr);
    // The reference taken before the rename is still good, since no compilation has rebuilt the
    // parameters. The list also finds the parameter under its new path.
    EXPECT_EQ(Names::NamePath::ToString(parameter.ParameterName().get()), "r");
    EXPECT_EQ(equation->Parameters().IndexOf(Path("r")), 0);

    // A recompilation of the renamed term reads the same unit.
    equation->Recompile();
    ASSERT_EQ(equation->Parameters().Count(), 1);
    EXPECT_EQ(ParameterAt(0).ParameterTarget(), p.get());
    EXPECT_EQ(equation->Text(), "r  *  r + r");
}

TEST_F(VariableEquationTest, RenamingIntoAnotherParameterMergesTheTwo) {
    equation->SetText("p + s * p");
    ASSERT_EQ(equation->Parameters().Count(), 2);
    EventLog log(*equation);
    // Here p has two tokens and s has one. As s is already a parameter, the call runs as an
    // assignment of the new text and raises no "renamed"; afterwards one parameter owns 2 + 1 = 3
    // tokens and targets s.
    equation->RenameParameter(Path("p"), Path("s"));
    EXPECT_EQ(log.lines.front(), "assigning");
    EXPECT_EQ(log.lines.back(), "assigned");
    EXPECT_EQ(log.Count("renamed"), 0);
    EXPECT_EQ(equation->Text(), "s + s * s");
    ASSERT_EQ(equation->Parameters().Count(), 1);
    EXPECT_EQ(ParameterAt(0).ChainLength(), 3);
    EXPECT_EQ(ParameterAt(0).ParameterTarget(), s.get());

    // Into a name the equation does not use: renaming and renamed.
    log.lines.clear();
    // Now p is free, because the merge left s as the sole name. The same call takes the other
    // route, bracketed by "renaming" and "renamed", and the parameter is re-targeted to the node
    // p.
    equation->RenameParameter(Path("s"), Path("p"));
    EXPECT_EQ(log.lines.front(), "renaming");
    EXPECT_EQ(log.lines.back(), "renamed");
    EXPECT_EQ(equation->Text(), "p + p * p");
    EXPECT_EQ(ParameterAt(0).ParameterTarget(), p.get());

    // The same path and a path the equation does not use change nothing.
    log.lines.clear();
    equation->RenameParameter(Path("p"), Path("p"));
    equation->RenameParameter(Path("zz"), Path("p"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(VariableEquationTest, ARenameOntoANameInUseJoinsTheTwoParameters) {
    // x denotes nothing until p takes its name.
    equation->SetText("p + x");
    ASSERT_EQ(equation->Parameters().Count(), 2);
    // Unlike the merge by RenameParameter, this collision arises inside the model's own rename
    // notification, where an exception would reach whoever renamed the node. The two chains of one
    // token each join into one of length 2.
    EXPECT_EQ(Message([&] { p->SetName(Names::Name::FromText("x")); }), "<none>");
    EXPECT_EQ(equation->Text(), "x + x");
    ASSERT_EQ(equation->Parameters().Count(), 1);
    EXPECT_EQ(ParameterAt(0).ChainLength(), 2);
}

// The language tokens keep their places in the text as it was typed (bytes,
// not characters), while the renamed names around them grow and shrink.
TEST_F(VariableEquationTest, RenamesAmongNonAsciiNamesKeepTheTextAroundThem) {
    auto a = diagram->AddNode("ä");
    equation->SetText("(ä  +  p)*ä - 1");
    ASSERT_EQ(equation->Parameters().Count(), 2);
    EventLog log(*equation);
    // The new name takes ten bytes in place of one, so whatever follows it moves by nine. The
    // later renames shrink the text again, at two places for the first node, which would expose
    // offsets that were not carried along.
    p->SetName(Names::Name::FromText("длина"));
    EXPECT_EQ(equation->Text(), "(ä  +  длина)*ä - 1");
    a->SetName(Names::Name::FromText("b"));
    EXPECT_EQ(equation->Text(), "(b  +  длина)*b - 1");
    p->SetName(Names::Name::FromText("ü"));
    EXPECT_EQ(equation->Text(), "(b  +  ü)*b - 1");
    EXPECT_EQ(log.Count("recompiled"), 0);
    // The same text again compiles nothing; a recompilation keeps it.
    equation->SetText("(b  +  ü)*b - 1");
    EXPECT_EQ(log.Count("recompiled"), 0);
    equation->Recompile();
    EXPECT_EQ(equation->Text(), "(b  +  ü)*b - 1");
    EXPECT_EQ(equation->Parameters().Count(), 2);
}

TEST_F(VariableEquationTest, RenamingADiagramRewritesTheDottedNamesOfAnother) {
    auto other = project->AddDiagram("E");
    auto e = other->AddNode("e");
    Equation reader(*VariableOf(*e));
    reader.Activate();
    // The reader belongs to a node of diagram E, so it names p through its diagram. Renaming that
    // diagram changes the path but not the node, hence the tokens are rewritten and nothing is
    // compiled.
    reader.SetText("D.p + D.p");
    ASSERT_EQ(reader.Parameters().Count(), 1);
    EXPECT_EQ(dynamic_cast<Equation::SubParameter&>(*reader.Parameters().At(0)).ParameterTarget(), p.get());
    EventLog log(reader);
    diagram->SetName(Names::Name::FromText("F"));
    EXPECT_EQ(reader.Text(), "F.p + F.p");
    EXPECT_EQ(log.Count("recompiled"), 0);
    reader.Deactivate();
}

TEST_F(VariableEquationTest, DeletingTheNodeReTargetsToNoneAndAddingItBackReTargets) {
    equation->SetText("p + 1");
    Equation::SubParameter& parameter = ParameterAt(0);
    std::vector<Names::INamed*> targets;
    Base::Subscription sub = parameter.ParameterReTargeted(
        [&](void*, const Parameters::ParameterReTargetArgs& e) { targets.push_back(e.NewTarget()); });
    // Removing the node keeps the parameter and its name and reports one re-target to null. The
    // reference to the parameter stays usable throughout.
    EXPECT_EQ(Message([&] { diagram->Remove(p); }), "<none>");
    EXPECT_EQ(targets, std::vector<Names::INamed*>{nullptr});
    EXPECT_EQ(parameter.ParameterTarget(), nullptr);

    // This is a different object under the old name. The parameter looks its target up by name, so
    // it picks up the new node without a change of the text.
    auto again = diagram->AddNode("p");
    EXPECT_EQ(targets, (std::vector<Names::INamed*>{nullptr, again.get()}));
    EXPECT_EQ(parameter.ParameterTarget(), again.get());
}

TEST_F(VariableEquationTest, RestoringTheSameTextRecompilesWithoutTextEvents) {
    equation->SetText("p + 1");
    const Equation::SubState state(*equation);
    EventLog log(*equation);
    // SetText with an unchanged text does nothing, whereas restoring a state compiles even then.
    // The one line in the log shows that no text event goes with it.
    state.Restore(*equation);
    EXPECT_EQ(log.lines, std::vector<std::string>{"recompiled"});

    // Both the text and the activity now differ from the saved state. Restoring brings back the
    // two of them, and the new parameter is active as well.
    equation->SetText("2");
    equation->Deactivate();
    log.lines.clear();
    state.Restore(*equation);
    EXPECT_TRUE(equation->IsActive());
    EXPECT_EQ(equation->Text(), "p + 1");
    EXPECT_EQ(log.Count("assigned"), 1);
    EXPECT_TRUE(ParameterAt(0).IsActive());
}

TEST_F(VariableEquationTest, ARenamingCompilationRebuildsTheTextOrKeepsAFailedOne) {
    // The context maps old paths to new ones for a single compilation. "p * 2" is read with p
    // taken as s, and the text is then rebuilt as "s * 2"; Renaming() is null again afterwards.
    const Equation::RenamingContext context{{Path("p"), Path("s")}};
    equation->Compile("p * 2", context);
    EXPECT_EQ(equation->Text(), "s * 2");
    EXPECT_EQ(ParameterAt(0).ParameterTarget(), s.get());
    EXPECT_EQ(equation->Renaming(), nullptr);

    // A text that fails keeps what the user wrote.
    equation->Compile("p * (2", context);
    // With the parenthesis left open there is no term to rebuild the text from, so p is not
    // replaced. The context is dropped on this route too, and would otherwise leak into the next
    // compilation.
    EXPECT_EQ(equation->Text(), "p * (2");
    EXPECT_NE(equation->GetTextException(), nullptr);
    EXPECT_EQ(equation->Renaming(), nullptr);
}

TEST_F(VariableEquationTest, ANullPathFailsAtResolution) {
    // A renaming context may map a name to nothing.
    const Equation::RenamingContext context{{Path("p"), nullptr}};
    // Syntax errors are stored in the equation, but this failure leaves Compile as an exception.
    EXPECT_EQ(Message([&] { equation->Compile("p + 1", context); }), "Found the null path");
}

TEST_F(VariableEquationTest, ParametersFollowTheirListAndTheirUnit) {
    auto& section = dynamic_cast<ComputableSpace&>(*system->Spaces().Item(diagram.get())).CompSpace();
    // No node is called "zz"; the section still resolves the path to a unit, which lets the test
    // drive the unit's tag by hand.
    auto& unit = dynamic_cast<ComputableSpace::SubSpace::Unit&>(*section.Units().Resolve("zz"));
    // The unit may already have handlers, so the later check compares with this count. The
    // parameter must add exactly one, although both its list and the parameter itself were
    // activated.
    const std::size_t before = unit.TagChanged().HandlerCount();
    auto parameter = std::make_shared<VariableParameter>(unit);
    EXPECT_EQ(Names::NamePath::ToString(parameter->ParameterName().get()), "zz");

    // Added to an inactive list: inactive until the list is.
    VariableParameterList list;
    list.Add(parameter);
    EXPECT_FALSE(parameter->IsActive());
    list.Activate();
    parameter->Activate();
    EXPECT_TRUE(parameter->IsActive());
    EXPECT_EQ(unit.TagChanged().HandlerCount(), before + 1);

    // A tag change to an equal path is no rename.
    int renamed = 0;
    Base::Subscription sub = parameter->ParameterRenamed(
        [&](void*, const Parameters::ParameterRenameArgs&) { ++renamed; });
    // Neither of these two calls changes the name. The path passed to SetParameterName is a new
    // object with equal content, so a comparison of pointers would wrongly report a rename.
    parameter->ReferenceReTagged(&VariableTag::ParameterName());
    unit.SetParameterName(Path("zz"));
    EXPECT_EQ(renamed, 0);
    unit.SetParameterName(Path("yy"));
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(list.IndexOf(Path("yy")), 0);

    // The collection takes the unit once nothing holds it.
    unit.SetCounter(1);
    unit.SetCounter(0);
    system->CompSystem().ForceGC();
    EXPECT_EQ(parameter->Unit(), nullptr);
    EXPECT_FALSE(parameter->IsActive());
    // Cycling the list tries to activate its parameters again. One that has lost its unit has
    // nothing to follow and has to stay inactive.
    list.Deactivate();
    list.Activate();
    EXPECT_FALSE(parameter->IsActive());
}

}  // namespace
}  // namespace Corvanta::Variables::Testing

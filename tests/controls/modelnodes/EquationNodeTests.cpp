// The equation-bearing node bases: the node as a parameter of other
// equations, its variable with the completeness counters, its equation text
// with the file element, the undo record and the compiled equation.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "basis/base/CultureInfo.h"
#include "basis/xml/XmlChildren.h"
#include "basis/xml/XmlReader.h"
#include "support/StringTableCheck.h"
#include "tests/support/EnUsCulture.h"
#include "ModelNodeFixture.h"

namespace Corvanta::Diagrams::Nodes {
namespace {

using namespace Testing;
using Names::Name;
using Names::NamePath;

TEST(EquationNodeTextsTest, TheOperationTextsHaveBothLanguages) {
    EXPECT_TRUE(TestSupport::IsComplete(EquationNodeTexts::Texts(),
                                        {"changingExpression", "renamingParameter"}));
}

// ---- the parameter ----

TEST_F(EquationNodeTest, TheParameterFollowsTheLabelAndItsName) {
    auto n = Add<TestAuxiliaryNode>(AuxiliaryKind(), "Speed");
    // The cast is needed to compare like with like: the target is held as the interface, whose
    // address can differ from that of the node object.
    EXPECT_EQ(n->ParameterTarget(), static_cast<Names::INamed*>(n->GetNamedNode()));
    EXPECT_EQ(NamePath::ToText(n->ParameterName().get()), "Speed");

    std::vector<std::string> renames;
    auto s = n->ParameterRenamed([&](void*, const Parameters::ParameterRenameArgs& e) {
        renames.push_back(NamePath::ToText(e.OldName().get()) + ">" + NamePath::ToText(e.NewName().get()));
    });
    // The change is made on the label alone. The node hears of it and passes it on as a rename
    // with the old and the new path.
    n->GetNamedNode()->LabelLayer().SetText("Velocity");
    EXPECT_EQ(renames, (std::vector<std::string>{"Speed>Velocity"}));
    // An equal path raises nothing.
    n->SetParameterName(NamePath::FromName(Name::FromText("Velocity")));
    // Still the one rename from before, although the path passed in is a new object: paths are
    // compared by what they say.
    EXPECT_EQ(renames.size(), 1u);

    // Unbound, the node has no target any more.
    NamedNode* label0 = n->GetNamedNode();
    // The label was fetched while the relation still held, since the relation is what leads from
    // the node to its label.
    n->RemoveTarget(TestNameRelation(), *label0);
    EXPECT_EQ(n->ParameterTarget(), nullptr);
    EXPECT_EQ(n->ParameterName(), nullptr);

    // On a plain graph the node takes no target.
    Graphs::Graph plain("plain");
    auto loose = Make<TestAuxiliaryNode>(AuxiliaryKind());
    auto label = Make<TestNamedNode>(NamedKind());
    plain.Nodes().AddRange({loose, label});
    // The relation is the same as on a model graph, but a plain graph gives it no meaning for
    // parameters, so target and name both stay null.
    loose->AddTarget(TestNameRelation(), *label);
    EXPECT_EQ(loose->ParameterTarget(), nullptr);
    EXPECT_EQ(loose->ParameterName(), nullptr);
}

TEST_F(EquationNodeTest, ALinkCarriesTheParametersOfItsEndsAndFollowsAReconnection) {
    auto a = Add<TestAuxiliaryNode>(AuxiliaryKind(), "A");
    auto b = Add<TestAuxiliaryNode>(AuxiliaryKind(), "B");
    auto c = Add<TestAuxiliaryNode>(AuxiliaryKind(), "C");
    auto shape = Make<TestShapeNode>(ShapeKind());
    auto link = Make<TestParameterLink>(ParameterLinkKind());
    graph->Nodes().AddRange({shape, link});
    std::vector<std::string> changes;
    // Shows a missing parameter as "-", which keeps null ends readable in the lists compared
    // below.
    auto name = [&](Parameters::IParameter* p) {
        return p == nullptr ? std::string("-") : NamePath::ToText(p->ParameterName().get());
    };
    auto s = link->InputParameterChanged().Subscribe(
        [&](ParameterLinkNode&, const ParameterLinkNode::ParameterChange& e) {
            // Read "->A" as a change from no parameter to A, and "A>-" as a change from A to none.
            changes.push_back(name(e.OldParameter) + ">" + name(e.NewParameter));
        });

    // From a plain shape: no input parameter.
    auto inputs = [&] {
        // Keeps the order of the collection and asks for the names at each call, so a later rename
        // shows up without any change to the links.
        std::vector<std::string> out;
        for (int i = 0; i < c->InputParameters().Count(); ++i) out.push_back(name(c->InputParameters().At(i).get()));
        return out;
    };
    // The shape is a valid end of a link but no parameter. The link therefore has an output and no
    // input, raises no change of input, and adds nothing to the inputs of c.
    link->SetSourceNode(shape.get());
    link->SetTargetNode(c.get());
    EXPECT_EQ(link->InputParameter(), nullptr);
    EXPECT_EQ(link->OutputParameter(), static_cast<Parameters::IParameter*>(c.get()));
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(c->IsRegistered());
    EXPECT_TRUE(inputs().empty());

    link->SetSourceNode(a.get());
    EXPECT_EQ(inputs(), (std::vector<std::string>{"A"}));
    link->SetSourceNode(b.get());
    EXPECT_EQ(link->InputParameter(), static_cast<Parameters::IParameter*>(b.get()));
    // The old end goes before the new one comes.
    EXPECT_EQ(changes, (std::vector<std::string>{"->A", "A>-", "->B"}));
    // Reconnecting replaces the input; A does not stay behind beside B.
    EXPECT_EQ(inputs(), (std::vector<std::string>{"B"}));

    // A rename of an input that is no reference parameter leaves the text.
    c->SetExpression("B + 1");
    b->GetNamedNode()->LabelLayer().SetText("Beta");
    EXPECT_EQ(inputs(), (std::vector<std::string>{"Beta"}));
    EXPECT_EQ(c->Expression(), "B + 1");

    // Detached, the node follows no link.
    graph->Nodes().RemoveRange({c});
    // Removal from the graph both ends the registration and empties the inputs, so a detached node
    // keeps no parameters of others.
    EXPECT_FALSE(c->IsRegistered());
    EXPECT_TRUE(inputs().empty());
}

// Each node's inputs hold the other: they go with their graph all the same.
TEST_F(EquationNodeTest, NodesLinkedBothWaysGoWithTheirGraph) {
    // Weak pointers, so that the list watches the nodes without keeping them alive.
    std::vector<std::weak_ptr<Graphs::Node>> nodes;
    {
        // A graph of its own instead of the fixture's, because it has to be destroyed while the
        // test is still running.
        auto ring = std::make_shared<TestModelGraph>("ring");
        // Makes a node with a bound label. Both are in the graph before the relation is added, as
        // the graph decides whether the node takes a target.
        auto variable = [&](const std::string& name) {
            auto n = Make<TestAuxiliaryNode>(AuxiliaryKind());
            auto label = Make<TestNamedNode>(NamedKind());
            label->LabelLayer().SetText(name);
            ring->Nodes().AddRange({n, label});
            n->AddTarget(TestNameRelation(), *label);
            nodes.push_back(n);
            nodes.push_back(label);
            return n;
        };
        auto a = variable("A");
        auto b = variable("B");
        // One link from A to B and one from B to A. Each node then holds the other among its
        // inputs, which is the cycle that could keep both alive.
        for (auto [from, to] : {std::pair{a.get(), b.get()}, std::pair{b.get(), a.get()}}) {
            auto link = Make<TestParameterLink>(ParameterLinkKind());
            ring->Nodes().AddRange({link});
            link->SetSourceNode(from);
            link->SetTargetNode(to);
            nodes.push_back(link);
        }
        // Makes sure the cycle really exists; without it the check after the block would pass for
        // no reason.
        ASSERT_EQ(a->InputParameters().Count(), 1);
        ASSERT_EQ(b->InputParameters().Count(), 1);
    }
    // The local pointers went with the block, so a node that is still alive here is held by the
    // cycle.
    for (const auto& node : nodes) EXPECT_TRUE(node.expired());
}

// ---- the text, its file element and its undo record ----

TEST_F(EquationNodeTest, OnlyANonEmptyTextIsWrittenAStockAsItsInitialValue) {
    struct Case {
        bool stock;
        std::string text, element;
    };
    // An empty text leaves no element for either kind. A text goes into "text" for an auxiliary
    // node and into "init-text" for a stock.
    for (const Case& c : std::vector<Case>{{false, "", ""},
                                           {true, "", ""},
                                           {false, "a + 1", "<expression><text>a + 1</text></expression>"},
                                           {true, "100", "<expression><init-text>100</init-text></expression>"}}) {
        // The cast on the first branch gives both branches a common type; pointers to the two node
        // classes do not convert into each other.
        std::shared_ptr<EquationNode> n = c.stock ? std::shared_ptr<EquationNode>(Make<TestStockNode>(StockKind()))
                                                  : Make<TestAuxiliaryNode>(AuxiliaryKind());
        n->SetExpression(c.text);
        const std::string xml = Write(*n);
        if (c.element.empty()) {
            // Searches for the bare word, so an empty element or an element whose name merely
            // begins with it would be found too.
            EXPECT_EQ(xml.find("expression"), std::string::npos) << xml;
            continue;
        }
        EXPECT_NE(xml.find(c.element), std::string::npos) << xml;

        // Read back: the kind's child is the text, another is passed over,
        // and an empty element leaves the text as it is.
        std::shared_ptr<EquationNode> read = c.stock ? std::shared_ptr<EquationNode>(Make<TestStockNode>(StockKind()))
                                                     : Make<TestAuxiliaryNode>(AuxiliaryKind());
        // All three elements go to the same node, and the order matters: the first sets the text
        // and the other two must leave it alone. With the empty element first there would be no
        // text yet to preserve.
        for (const std::string& element : {c.element, std::string("<expression/>"),
                                           std::string("<expression><other>x</other></expression>")}) {
            Xml::XmlReader reader = Xml::XmlReader::FromString(element);
            reader.MoveToContent();
            EXPECT_TRUE(read->ReadInnerContents(reader));
            EXPECT_EQ(read->Expression(), c.text) << element;
        }
    }
}

TEST_F(EquationNodeTest, TypingATextIsOneUndoableChangeAndTheSameTextNothing) {
    auto n = Add<TestAuxiliaryNode>(AuxiliaryKind(), "Speed");
    ExpressionLog log(*n);
    // Adding the node and naming it are in the history already, so the first entry of the edit has
    // this index.
    const std::size_t before = history.Actions().size();
    n->SetExpression("2 * 3");
    EXPECT_EQ(n->Expression(), "2 * 3");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"changing", "changed"}));
    const std::vector<std::string> entries = Entries();
    ASSERT_GT(entries.size(), before);
    // The group opens first and carries the text shown to the user; the change itself is recorded
    // after it, once.
    EXPECT_EQ(entries[before], "Changing the expression");
    EXPECT_EQ(static_cast<int>(std::count(entries.begin(), entries.end(), "EquationNodeChange")), 1);

    const std::size_t after = history.Actions().size();
    n->SetExpression("2 * 3");
    // Setting the same text must not even open a group, as an empty one would become an undo step
    // without effect.
    EXPECT_EQ(history.Actions().size(), after);
    EXPECT_EQ(log.lines.size(), 2u);

    // One step takes back the whole group, so the text is empty again and not in some state
    // between.
    history.Undo();
    EXPECT_EQ(n->Expression(), "");
    history.Redo();
    EXPECT_EQ(n->Expression(), "2 * 3");
}

TEST_F(EquationNodeTest, ANodeWithoutTablesWritesNoneAndAnEmptyTableLeavesTheTerm) {
    auto n = Add<TestAuxiliaryNode>(AuxiliaryKind(), "Speed");
    n->SetExpression("2 * 3");
    const std::string xml = Write(*n);
    EXPECT_EQ(xml.find("expression-table"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("reference-table"), std::string::npos) << xml;

    // A table that exists but has no points, which is different from having no table at all.
    n->SetExpressionTable(std::make_shared<const Data::Table>(Data::TableDescriptor{},
                                                              std::vector<double>{}, std::vector<double>{},
                                                              std::vector<std::int32_t>{}));
    EnterSolution(*n, *tree.stock);
    ASSERT_NE(n->Equation(), nullptr);
    ASSERT_NE(n->Equation()->VariableEquation::GetRawTerm(), nullptr);
    // The qualified call takes the version of the base class, the term made from the text. The
    // node's own version must return the same one, so a table without points does not wrap or
    // replace it.
    EXPECT_EQ(n->Equation()->GetRawTerm(), n->Equation()->VariableEquation::GetRawTerm());
}

// A table the node has comes back from its file element as it was, also
// one without points and settings, which the table alone writes nothing of;
// the reference table, which only files keep, likewise.
TEST_F(EquationNodeTest, EveryTableReadsBackAsItWasWritten) {
    // Gives each point the same value for x and y and numbers the points from 0; {0, 10} gets the
    // ids 0 and 1. The ids and the y values are made before xs is moved away.
    auto table = [](std::vector<double> xs, Data::TableType type) {
        Data::TableDescriptor d;
        d.Type = type;
        std::vector<std::int32_t> ids(xs.size());
        for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<std::int32_t>(i);
        std::vector<double> ys = xs;
        return std::make_shared<const Data::Table>(d, std::move(xs), std::move(ys), std::move(ids));
    };
    // Takes a whole written node, steps into its root and offers each child to a new node. The
    // result of each offer is ignored, so children the node does not know do no harm.
    auto readBack = [this](const std::string& xml) {
        auto read = Make<TestAuxiliaryNode>(AuxiliaryKind());
        Xml::XmlReader reader = Xml::XmlReader::FromString(xml);
        reader.MoveToContent();
        Xml::ForEachChildElement(reader, [&](const std::string&) { read->ReadInnerContents(reader); });
        return read;
    };
    // The blank table has neither points nor a special type, so nothing but the presence of its
    // element can tell it from no table. The step table has no points either and shows that the
    // type alone is kept.
    const struct {
        const char* what;
        Data::TablePtr table;
    } cases[] = {
        {"blank", table({}, Data::TableType::Linear)},
        {"points", table({0, 10}, Data::TableType::Linear)},
        {"step", table({}, Data::TableType::Piecewise)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto n = Make<TestAuxiliaryNode>(AuxiliaryKind());
        n->SetExpressionTable(c.table);
        const std::string xml = Write(*n);
        auto read = readBack(xml);
        ASSERT_NE(read->ExpressionTable(), nullptr) << xml;
        EXPECT_EQ(read->ExpressionTable()->Type(), c.table->Type());
        EXPECT_EQ(read->ExpressionTable()->Xs(), c.table->Xs());
        // Writing again must give the same text, which also covers the parts of the table that are
        // not compared one by one.
        EXPECT_EQ(Write(*read), xml);

        std::string asReference = xml;
        // Turns the element into its reference counterpart by replacing the 10 characters of
        // "expression", so "expression-table" becomes "reference-table". Opening and closing tags
        // are both changed, and the loop ends because the new name no longer contains the one
        // searched for.
        for (std::size_t at; (at = asReference.find("expression-table")) != std::string::npos;)
            asReference.replace(at, 10, "reference");
        auto kept = readBack(asReference);
        ASSERT_NE(kept->ReferenceTable(), nullptr) << asReference;
        EXPECT_EQ(kept->ReferenceTable()->Xs(), c.table->Xs());
        // The expression table must not appear here: the text written is the reference form alone,
        // exactly as it was read.
        EXPECT_EQ(Write(*kept), asReference);
    }
}

TEST_F(EquationNodeTest, UnderARussianCultureTheOperationsHaveTheRussianTexts) {
    auto n = Add<TestAuxiliaryNode>(AuxiliaryKind(), "Speed");
    auto other = Add<TestAuxiliaryNode>(AuxiliaryKind(), "Distance");
    EnterSolution(*n, *tree.stock);
    // The culture is switched only after the nodes are made and the solution is entered, and it
    // goes back when the scope ends. The search starts at the count taken below, so earlier
    // entries do not matter.
    Base::CurrentUICultureScope ru(Base::CultureInfo::GetCultureInfo("ru-RU"));
    const std::size_t before = history.Actions().size();
    n->SetExpression("1");
    // Needs an equation, which the node has because it entered the solution above. The word in
    // brackets at the end of this entry stays the same in both languages.
    n->Equation()->AddReference(other->GetNamedNode());
    const std::vector<std::string> entries = Entries();
    // Searches the new entries instead of using an index, since each operation may leave several
    // entries.
    EXPECT_NE(std::find(entries.begin() + static_cast<std::ptrdiff_t>(before), entries.end(),
                        "Изменение выражения"),
              entries.end());
    EXPECT_NE(std::find(entries.begin() + static_cast<std::ptrdiff_t>(before), entries.end(),
                        "Создание ссылки (append)"),
              entries.end());
}

TEST_F(EquationNodeTest, ACopyCarriesTheText) {
    auto n = Add<TestStockNode>(StockKind(), "Tank");
    n->SetExpression("10");
    auto copy = Make<TestStockNode>(StockKind());
    // The text arrives without a graph, a label or a variable; these belong to the node's
    // surroundings and not to its contents.
    copy->UnsafeCopyContents(*n);
    EXPECT_EQ(copy->Expression(), "10");
}

// ---- the variable and the equation ----

TEST_F(EquationNodeTest, TheVariableIsHeldCompleteAndTheEquationBuiltFromTheText) {
    auto n = Add<TestAuxiliaryNode>(AuxiliaryKind(), "Speed");
    n->SetExpression("2 * 3");
    Variables::VariablePtr v = VariableOf(*tree.stock);
    ASSERT_NE(v, nullptr);
    const auto free = v->IncompleteCount();

    // The counter drops only after the equation is built.
    std::int64_t whenChanged = -100;
    // Takes the count at the moment of the event, not afterwards. The starting value of -100 stays
    // if the event never comes, and the comparison below then fails.
    auto s = n->VariableChanged().Subscribe([&](VariableNode&) { whenChanged = v->IncompleteCount(); });
    EnterSolution(*n, *tree.stock);
    EXPECT_EQ(n->Variable(), v);
    EXPECT_EQ(whenChanged, free);
    // Inside the event the count was still the free one; after entering it is one lower. That
    // difference is how long the variable counts as incomplete while its equation is being built.
    EXPECT_EQ(v->IncompleteCount(), free - 1);
    ASSERT_NE(n->Equation(), nullptr);
    EXPECT_TRUE(n->Equation()->IsActive());
    EXPECT_EQ(n->Equation()->Text(), "2 * 3");
    EXPECT_EQ(n->ExpressionException(), nullptr);

    // A text that does not parse stays the node's text, with the exception.
    ExpressionLog log(*n);
    // A text that cannot be parsed is no error for the caller: the setter returns normally and the
    // exception is kept on the node, so a user can leave a half-typed equation.
    EXPECT_NO_THROW(n->SetExpression("2 *"));
    EXPECT_EQ(n->Expression(), "2 *");
    ASSERT_NE(n->ExpressionException(), nullptr);
    // The exception comes with the compilation, inside the text change.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"changing", "exception changing",
                                                   "exception changed", "changed"}));
    // Undo brings the old text back and compiles it again, which also clears the exception.
    history.Undo();
    EXPECT_EQ(n->Expression(), "2 * 3");
    EXPECT_EQ(n->ExpressionException(), nullptr);

    // Leaving the solution drops the variable and the equation; the text
    // stays.
    SetSolution(nullptr);
    EXPECT_EQ(n->Variable(), nullptr);
    EXPECT_EQ(n->Equation(), nullptr);
    // The node lowered the count by one on entering and must give that back on leaving, otherwise
    // the variable would go on counting as complete without an equation.
    EXPECT_EQ(v->IncompleteCount(), free);
    EXPECT_EQ(n->Expression(), "2 * 3");
}

TEST_F(EquationNodeTest, TheStateRecordsPutTheEquationBackAndNameTheVariable) {
    auto n = Add<TestAuxiliaryNode>(AuxiliaryKind(), "Speed");
    n->SetExpression("2 * 3");
    EnterSolution(*n, *tree.stock);
    ASSERT_NE(n->Equation(), nullptr);

    // The record is made while the equation is active with "2 * 3" and keeps that state. It is
    // used directly here, without going through the history.
    EquationVariableRestoration restoration(*n, *n->Equation());
    EXPECT_TRUE(restoration.IsPrepend());
    EXPECT_EQ(restoration.ToString(), "Restoring variable Speed");
    // Changes the state behind the record's back, so that Undo has something to restore.
    n->Equation()->Deactivate();
    restoration.Undo();
    EXPECT_TRUE(n->Equation()->IsActive());
    EXPECT_EQ(n->Equation()->Text(), "2 * 3");

    EquationVariableDeactivation deactivation(*n);
    EXPECT_TRUE(deactivation.IsAppend());
    EXPECT_EQ(deactivation.ToString(), "Deactivating variable Speed");
    // The counterpart of the restoration: its Undo leaves the equation inactive. The two records
    // thus lead to opposite states whatever came before.
    deactivation.Undo();
    EXPECT_FALSE(n->Equation()->IsActive());

    const Names::NamePathPtr a = NamePath::FromName(Name::FromText("A"));
    const Names::NamePathPtr b = NamePath::FromName(Name::FromText("B"));
    // The last argument chooses between the two halves of a renaming: true gives the start and
    // false the completion, with the same names in both texts.
    EXPECT_EQ(EquationParameterRenaming(*n, a, b, true).ToString(),
              "Start renaming parameter A to B for variable Speed");
    EXPECT_EQ(EquationParameterRenaming(*n, a, b, false).ToString(),
              "Complete renaming parameter A to B for variable Speed");
}

// ---- references ----

TEST_F(EquationNodeTest, AReferenceRelatesOnlyANodeOfTheSameGraphOtherThanItself) {
    auto n = Add<TestAuxiliaryNode>(AuxiliaryKind(), "Speed");
    auto other = Add<TestAuxiliaryNode>(AuxiliaryKind(), "Distance");
    EnterSolution(*n, *tree.stock);
    ASSERT_NE(n->Equation(), nullptr);
    NamedNode* distance = other->GetNamedNode();

    const std::size_t before = history.Actions().size();
    n->Equation()->AddReference(distance);
    // The relation leads to the label of the other node, not to the node itself, because the label
    // is what carries the name.
    EXPECT_TRUE(n->Relations().ContainsTarget(EquationNode::ExpressionToParameter(), *distance));
    const std::vector<std::string> entries = Entries();
    ASSERT_GT(entries.size(), before);
    EXPECT_EQ(entries[before], "Referencing (append)");
    // Once only.
    const std::size_t once = history.Actions().size();
    n->Equation()->AddReference(distance);
    // A second reference to the same label leaves the history alone, so there is no undo step that
    // would do nothing.
    EXPECT_EQ(history.Actions().size(), once);

    // The node itself (its label) and a node of another graph: nothing.
    n->Equation()->AddReference(n->GetNamedNode());
    TestModelGraph elsewhere("elsewhere");
    auto stranger = Make<TestNamedNode>(NamedKind());
    stranger->LabelLayer().SetText("Stranger");
    elsewhere.Nodes().AddRange({stranger});
    n->Equation()->AddReference(stranger.get());
    // Neither the node's own label nor the label from the other graph was added. The history is
    // compared as well, since a refused reference must leave no entry either.
    EXPECT_EQ(n->Relations().GetTargets(EquationNode::ExpressionToParameter()),
              (std::vector<Graphs::Node*>{distance}));
    EXPECT_EQ(history.Actions().size(), once);

    n->Equation()->RemoveReference(distance);
    EXPECT_FALSE(n->Relations().ContainsTarget(EquationNode::ExpressionToParameter(), *distance));
    // Nothing was logged between taking the index and the removal, so the first entry after it
    // belongs to the removal.
    EXPECT_EQ(Entries()[once], "Dereferencing (append)");
}

TEST_F(EquationNodeTest, APastedEquationCompilesWithTheNameItsReferenceGotOnPaste) {
    // On the clipboard: a node whose equation uses the label "Speed".
    Graphs::Graph clipboard("clipboard");
    // The clipboard is a plain graph, so the copied node has its text but no target and no
    // variable.
    auto copied = Make<TestAuxiliaryNode>(AuxiliaryKind());
    clipboard.Nodes().AddRange({copied});
    copied->SetExpression("Speed * 2");

    // Pasted: the contents, and the reference to the pasted label.
    auto pasted = Make<TestAuxiliaryNode>(AuxiliaryKind());
    // Brings over the text, which still says "Speed". The relation to the label is added
    // separately below and is what ties that word to a node.
    pasted->UnsafeCopyContents(*copied);
    auto speed = Make<TestNamedNode>(NamedKind());
    speed->LabelLayer().SetText("Speed");
    auto own = Make<TestNamedNode>(NamedKind());
    own->LabelLayer().SetText("Double");
    // The reference has to exist before the label is renamed and before the equation is built;
    // afterwards nothing would connect the old name in the text with the new one.
    pasted->AddTarget(EquationNode::ExpressionToParameter(), *speed);
    graph->Nodes().AddRange({speed, own, pasted});
    pasted->AddTarget(TestNameRelation(), *own);
    // The paste keeps names unique.
    speed->SetName(Name::FromText("Speed 2"));

    ExpressionLog log(*pasted);
    // Entering builds the equation. At this point the text still says "Speed" while the label is
    // already "Speed 2", so the text has to be brought up to date as part of the building.
    EnterSolution(*pasted, *tree.stock);
    ASSERT_NE(pasted->Equation(), nullptr);
    // The new text is announced like an edit, with "changing" first and "changed" last; what comes
    // between is left open.
    EXPECT_EQ(log.lines.front(), "changing");
    EXPECT_EQ(log.lines.back(), "changed");
    EXPECT_EQ(pasted->Expression(), pasted->Equation()->Text());
    // The blank in the name becomes an underscore in the equation, so "Speed * 2" turns into
    // "Speed_2 * 2". The node and its equation must agree on the text, as the line above checks.
    EXPECT_EQ(pasted->Expression(), "Speed_2 * 2");

    // A node copied from a model graph keeps its text as it is.
    auto again = Make<TestAuxiliaryNode>(AuxiliaryKind());
    // The source now stands in a model graph, unlike the clipboard above, and its text already has
    // the right name. Joining the graph and getting a label must therefore raise no change of the
    // expression.
    again->UnsafeCopyContents(*pasted);
    ExpressionLog quiet(*again);
    auto label = Make<TestNamedNode>(NamedKind());
    label->LabelLayer().SetText("Triple");
    graph->Nodes().AddRange({label, again});
    again->AddTarget(TestNameRelation(), *label);
    EXPECT_TRUE(quiet.lines.empty());
}

}  // namespace
}  // namespace Corvanta::Diagrams::Nodes

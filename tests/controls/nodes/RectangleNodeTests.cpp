/*
 * Checks how a node with a rectangle changes, logs, copies, stores and drags that rectangle. The
 * fixture puts one node at 10, 20 with size 30 by 40 into a logged graph and notes its changing
 * and changed events, so a test acts on the node and then compares geometry, events and log
 * records. Undo and redo run through the log of the graph's register and have to raise the same
 * events and reallocations as a direct change. The XML tests go through a pair of helpers that
 * write contents to a flat string and read them back, and the drag tests drive the mover through
 * its phases in a fixed order.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "diagrams/graph/Relation.h"
#include "NodeTestSupport.h"

namespace Corvanta::Diagrams::Nodes {
namespace {

using namespace Testing;

// The rectangle is set before the node joins the graph and before the handlers subscribe, so seen
// starts empty and a test sees just the changes it makes itself.
struct RectangleNodeTest : ::testing::Test {
    RectangleNodeTest() : node(Make<TestShapeNode>(ShapeKind())) {
        node->SetRectangle(10, 20, 30, 40);
        g.Add(node);
        changing = node->RectangleNodeChanging().Subscribe(
            [this](RectangleNode&, RectangleNodeMember m) { seen.push_back("changing " + ToString(m)); });
        changed = node->RectangleNodeChanged().Subscribe(
            [this](RectangleNode&, RectangleNodeMember m) { seen.push_back("changed " + ToString(m)); });
    }
    // Members are destroyed in reverse order, so the subscriptions go before the vector their
    // handlers write to, and before the node and the graph.
    LoggedGraph g;
    std::shared_ptr<TestShapeNode> node;
    std::vector<std::string> seen;
    Base::Subscription changing, changed;
};

TEST(BasicNodeTest, ComponentsAreMadeOnceGeometricFirst) {
    auto node = Make<TestShapeNode>(ShapeKind());
    EXPECT_EQ(node->calls, (std::vector<std::string>{"geometric", "diagram"}));
    // Copying through the kind builds a second node by another route than Make, and it has to
    // create its own two components in the same order. The static cast holds because this kind
    // makes TestShapeNode objects.
    auto copy = std::static_pointer_cast<TestShapeNode>(ShapeKind().Copy(*node));
    EXPECT_EQ(copy->calls, (std::vector<std::string>{"geometric", "diagram"}));
    // The frame's default Z reaches the geometric component at creation.
    EXPECT_EQ(node->GeometricComponent().Z(), 2);
    // The default size of 40 by 20 is also what the XML tests expect when a rectangle element
    // gives no size.
    EXPECT_EQ(node->Size(), (Geometric::Size{40, 20}));
}

TEST(BasicNodeTest, ConnectThenDisconnectRaiseOnceEach) {
    auto node = Make<TestShapeNode>(ShapeKind());
    std::vector<std::string> events;
    auto c = node->Connected().Subscribe([&](ConnectableNode&, const Graphs::EventArgs&) {
        events.push_back("connected");
    });
    auto d = node->Disconnected().Subscribe([&](ConnectableNode&, const Graphs::EventArgs&) {
        events.push_back("disconnected");
    });
    // A stub that accepts any connection and shares one event among its three accessors, so what
    // the test observes comes from the node's side alone.
    struct NoConnector : Connecting::IConnecting {
        Base::Event<IConnecting&> e;
        Base::Event<IConnecting&>& ConnectionRequested() override { return e; }
        Base::Event<IConnecting&>& ConnectionVerified() override { return e; }
        Base::Event<IConnecting&>& ConnectionClosed() override { return e; }
        Geometric::Rect Connector() const override { return {}; }
        bool Connect(Connecting::IConnectable&) override { return true; }
        void Disconnect(Connecting::IConnectable&) override {}
    } connector;
    EXPECT_TRUE(node->Connect(connector));
    EXPECT_TRUE(node->DiagramComponent().IsConnected());
    node->Disconnect(connector);
    EXPECT_FALSE(node->IsConnected());
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "disconnected"}));
    // The geometric component also has to serve as the connectable component. The node is cast to
    // its IConnectable base before the comparison so that both sides are pointers of the same
    // type.
    auto* component = dynamic_cast<Connecting::IConnectableComponent*>(&node->GeometricComponent());
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(&component->Connectable(), static_cast<Connecting::IConnectable*>(node.get()));
}

TEST_F(RectangleNodeTest, SettingAnEqualValueDoesNothing) {
    // The length of the log is taken first, so the check does not depend on how many actions the
    // setup has already recorded.
    const auto before = g.reg->log.Actions().size();
    node->SetLeft(10);
    node->SetRectangle(10, 20, 30, 40);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(g.reg->log.Actions().size(), before);
}

TEST_F(RectangleNodeTest, LocationIsOneUndoableChangeOfBothPoints) {
    node->SetLocation({15, 20});
    auto logged = g.Logged<RectangleNodeLogging::LocationChanging>();
    ASSERT_EQ(logged.size(), 1u);
    // The changing and the changed half end up in one record that holds both values. Just X
    // differs here, from 10 to 15, yet the record keeps whole points.
    EXPECT_TRUE(logged[0]->HasOld() && logged[0]->HasNew());
    EXPECT_EQ(logged[0]->OldValue().X, 10);
    EXPECT_EQ(logged[0]->OldValue().Y, 20);
    EXPECT_EQ(logged[0]->NewValue().X, 15);
    EXPECT_EQ(logged[0]->NewValue().Y, 20);
    // SetLocation has already reported its own pair. Clearing it lets the next check prove that
    // the undo raises a pair as well.
    seen.clear();
    g.reg->log.Undo();
    EXPECT_EQ(node->Location(), (Geometric::Point{10, 20}));
    EXPECT_EQ(seen, (std::vector<std::string>{"changing Location", "changed Location"}));
    g.reg->log.Redo();
    EXPECT_EQ(node->Location(), (Geometric::Point{15, 20}));
}

TEST_F(RectangleNodeTest, WidthChangesMergeAndAChangeBackIsDropped) {
    // Both width changes belong to one operation, so the single Undo at the end of the test goes
    // from 60 past 50 straight back to 30.
    node->BeginOperation("Adjusting");
    node->SetWidth(50);
    node->SetWidth(60);
    node->EndOperation();
    EXPECT_EQ(g.Logged<RectangleNodeLogging::WidthChanging>().size(), 2u);
    // A pair around a value that did not change is empty: the logger drops it.
    const auto before = g.reg->log.Actions().size();
    node->LogRectangleNodeChanging(RectangleNodeMember::Width);
    node->LogRectangleNodeChanged(RectangleNodeMember::Width);
    // The log must be no longer than before the empty pair. Otherwise the Undo that follows would
    // take back the empty step instead of the operation with the width changes.
    EXPECT_EQ(g.reg->log.Actions().size(), before);
    g.reg->log.Undo();
    EXPECT_EQ(node->Width(), 30);
}

TEST_F(RectangleNodeTest, CenterRoundsHalvesToEven) {
    node->SetRectangle(0, 0, 5, 5);
    // The exact centre is 2.5 on both axes, and the even neighbour is 2. Rounding halves up would
    // give 3.
    EXPECT_EQ(node->Center(), (Geometric::Point{2, 2}));
    node->SetCenter({100, 100});
    // The corner would be 100 - 2.5 = 97.5, whose even neighbour is 98. The rule thus rounds down
    // in the first check and up in this one.
    EXPECT_EQ(node->Location(), (Geometric::Point{98, 98}));
}

TEST_F(RectangleNodeTest, OrientationAgainstTheComposingOwner) {
    EXPECT_EQ(node->GetOrientation(), RectangleNodeOrientation::None);
    auto owner = Make<TestShapeNode>(ShapeKind());
    owner->SetRectangle(0, 0, 100, 50);
    g.Add(owner);
    // Orientation is measured against the owner of a composition, so this relation has to exist
    // before the value can be anything but None.
    owner->AddTarget(Graphs::RelationDescriptor::NewOneToMany(Graphs::RelationType::Composition,
                                                              "label"),
                     *node);
    node->SetRectangle(120, 60, 30, 20);
    // The owner covers x 0 to 100 and y 0 to 50. A node that starts at 120, 60 lies beyond both
    // its right and its bottom edge, and the value reflects the two sides together.
    EXPECT_EQ(static_cast<int>(node->GetOrientation()), 10);
    node->SetRectangle(-40, 10, 30, 20);
    // The node now spans x -40 to -10, left of the owner, while its y range of 10 to 30 stays
    // within the owner's height, so one side alone counts.
    EXPECT_EQ(static_cast<int>(node->GetOrientation()), 1);
}

TEST_F(RectangleNodeTest, AnUnknownMemberIsAnInvalidOperation) {
    try {
        // The cast produces a value outside the named members. The test catches the exception by
        // hand because it also compares the message, which has to carry the number.
        node->LogRectangleNodeChanging(static_cast<RectangleNodeMember>(5));
        FAIL();
    } catch (const Base::InvalidOperationException& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid rectangle member: 5");
    }
}

TEST_F(RectangleNodeTest, CopyingNeedsARectangleNode) {
    auto copy = Make<TestShapeNode>(ShapeKind());
    copy->UnsafeCopyContents(*node);
    EXPECT_EQ(copy->Rectangle(), (Geometric::Rect{10, 20, 30, 40}));

    // A graph node without a rectangle. Its factory throws a different exception, so a copy that
    // asked for the factory before checking the type would fail the expectation below.
    struct Other : Graphs::Node {
        using Node::Node;
        const Graphs::NodeFactory& Factory() const override { throw std::logic_error("none"); }
    } other("o");
    EXPECT_THROW(copy->UnsafeCopyContents(other), Base::InvalidCastException);
}

// ---- XML ----

std::string Written(const Graphs::Node& node) {
    // Wraps the node's contents in one root element, since the contents alone may be several
    // elements, and closes the writer before the buffer is read.
    std::string out;
    auto w = Xml::XmlWriter::ToBuffer(out);
    w.WriteStartElement("node");
    node.WriteContents(w);
    w.WriteEndElement();
    w.Close();
    std::string flat;
    // Line breaks and tabs are dropped so that a test can search for one unbroken piece of XML.
    // Spaces stay, because values such as "10; 20" contain them.
    for (char c : out)
        if (c != '\r' && c != '\n' && c != '\t') flat += c;
    return flat;
}

// The after element marks where reading has to stop. ReadInnerContents must leave the reader on
// the last node of its own element, so that one more Read lands on the marker; reading too little
// or too much fails the final assertion. A fatal assertion in here returns from this helper, not
// from the test that called it.
void Read(Graphs::Node& node, const std::string& xml) {
    auto r = Xml::XmlReader::FromString("<node>" + xml + "<after/></node>");
    r.ReadStartElement("node");
    ASSERT_TRUE(node.ReadInnerContents(r));
    r.Read();
    ASSERT_TRUE(r.IsStartElement("after"));
}

TEST(RectangleNodeXmlTest, ReadsAndWritesTheRectangle) {
    auto node = Make<TestShapeNode>(ShapeKind());
    // The unknown x element is skipped, and the second p is ignored because the first one has
    // already set the location. Were the last one to win, the rectangle would start at 1, 1.
    Read(*node, "<rectangle><x/><p>10; 20</p><dp>30; 40</dp><p>1; 1</p></rectangle>");
    EXPECT_EQ(node->Rectangle(), (Geometric::Rect{10, 20, 30, 40}));
    EXPECT_NE(Written(*node).find("<rectangle><p>10; 20</p><dp>30; 40</dp></rectangle>"),
              std::string::npos)
        << Written(*node);
    auto back = Make<TestShapeNode>(ShapeKind());
    // For the round trip the reader has to stand on the rectangle element, so whatever the node
    // writes before it is skipped. The loop also stops at the closing tag, and the assertion after
    // it then fails instead of looping on.
    auto r = Xml::XmlReader::FromString(Written(*node));
    r.ReadStartElement("node");
    while (r.IsStartElement() && !r.IsStartElement("rectangle")) r.Skip();
    ASSERT_TRUE(back->ReadInnerContents(r));
    EXPECT_EQ(back->Rectangle(), node->Rectangle());
}

TEST(RectangleNodeXmlTest, KeepsWhatIsMissingAndNegativeSizes) {
    auto node = Make<TestShapeNode>(ShapeKind());
    Read(*node, "<rectangle/>");
    // An empty element leaves the node's defaults in place: location 0, 0 and size 40 by 20.
    EXPECT_EQ(node->Rectangle(), (Geometric::Rect{0, 0, 40, 20}));
    Read(*node, "<rectangle><dp>-5; 7</dp></rectangle>");
    // The location was not in the XML and stays at 0, 0, while the negative width is taken as
    // written and not clamped to zero.
    EXPECT_EQ(node->Rectangle(), (Geometric::Rect{0, 0, -5, 7}));
}

TEST(RectangleNodeXmlTest, RefusesValuesThatAreNotFinite) {
    for (const char* xml : {"<rectangle><p>NaN; 1</p></rectangle>",
                            "<rectangle><dp>1; INF</dp></rectangle>",
                            "<rectangle><p>-INF; 1</p></rectangle>"}) {
        auto node = Make<TestShapeNode>(ShapeKind());
        auto r = Xml::XmlReader::FromString(std::string("<node>") + xml + "</node>");
        r.ReadStartElement("node");
        // EXPECT_THROW would not look at the text, and the message has to name the element that
        // held the refused value.
        try {
            node->ReadInnerContents(r);
            // This records a failure without leaving the test, so the remaining inputs are still
            // tried.
            ADD_FAILURE() << xml;
        } catch (const Base::XmlException& e) {
            const std::string message = e.what();
            EXPECT_TRUE(message.find("\"p\"") != std::string::npos ||
                        message.find("\"dp\"") != std::string::npos)
                << message;
        }
    }
}

// ---- dragging ----

struct Drag {
    // The cast to a reference throws if the geometric component cannot be moved. Only a reference
    // to the mover is kept, so the node has to outlive the drag.
    explicit Drag(RectangleNode& node)
        : mover(dynamic_cast<Geometric::IMovable&>(node.GeometricComponent()).Mover()) {}
    // Plays a drag in the order the mover expects: Init, Prepare, the new location, then Update.
    // With commit set to false the drag stays open after Update, which lets a test look at the
    // node before it calls Commit itself.
    void To(Geometric::Point p, bool commit = true) {
        mover.SetPhase(Geometric::MovingPhase::Init());
        mover.SetPhase(Geometric::MovingPhase::Prepare());
        mover.SetLocation(p);
        mover.SetPhase(Geometric::MovingPhase::Update());
        if (commit) Commit();
    }
    // Returning to Zero after the commit ends the drag and leaves the mover ready for another
    // Init.
    void Commit() {
        mover.SetPhase(Geometric::MovingPhase::Commit());
        mover.SetPhase(Geometric::MovingPhase::Zero());
    }
    Geometric::IMovingTarget& mover;
};

TEST_F(RectangleNodeTest, ADragIsOnePairOfRecords) {
    // The spatial index follows BoundsChanged.
    int reallocated = 0;
    auto count = node->GeometricComponent().BoundsChanged().Subscribe(
        [&](Geometric::IBounded&) { ++reallocated; });
    // The operation has to be open before the drag starts and closed after its commit, so that one
    // Undo covers the update and the commit record together.
    node->BeginOperation("Moving");
    Drag(*node).To({50, 20});
    node->EndOperation();
    EXPECT_EQ(g.Logged<RectangleNode::MoveUpdate>().size(), 1u);
    EXPECT_EQ(g.Logged<RectangleNode::MoveCommit>().size(), 1u);
    EXPECT_EQ(node->Location(), (Geometric::Point{50, 20}));
    EXPECT_EQ(reallocated, 1);
    EXPECT_EQ(node->GeometricComponent().Bounds().X, 48);  // border 2: offset 1

    // Resetting the counter makes the next check count the undo alone. One step back must move the
    // bounds exactly once, although it passes through two records.
    reallocated = 0;
    g.reg->log.Undo();
    EXPECT_EQ(node->Location(), (Geometric::Point{10, 20}));
    EXPECT_EQ(reallocated, 1);
    EXPECT_EQ(node->GeometricComponent().Bounds().X, 8);
    // Logging is suspended while the two records of the drag are replayed, and the counter has to
    // be back at zero afterwards, or later changes would go unrecorded.
    EXPECT_EQ(g.reg->suspended, 0);
    g.reg->log.Redo();
    EXPECT_EQ(node->Location(), (Geometric::Point{50, 20}));
    EXPECT_EQ(g.reg->suspended, 0);
}

// Every reallocation redraws the node and routes its links again: a commit,
// its undo and its redo reallocate a moved node once each, and a change made
// while the move is reported is still allocated for.
TEST_F(RectangleNodeTest, EachStepOfADragReallocatesTheNodeOnce) {
    int reallocated = 0;
    auto count = node->GeometricComponent().Reallocated().Subscribe(
        [&](Graphs::GeometricComponent&, Graphs::AllocateEventArgs&) { ++reallocated; });
    node->BeginOperation("Moving");
    Drag drag(*node);
    // The drag stops after Update, which shows that the reallocation comes with the commit and not
    // while the pointer is still moving.
    drag.To({50, 20}, false);
    EXPECT_EQ(reallocated, 0);
    drag.Commit();
    node->EndOperation();
    EXPECT_EQ(reallocated, 1);
    reallocated = 0;
    g.reg->log.Undo();
    EXPECT_EQ(reallocated, 1);
    reallocated = 0;
    g.reg->log.Redo();
    EXPECT_EQ(reallocated, 1);
    EXPECT_EQ(node->GeometricComponent().Bounds().X, 48);

    auto widen = node->RectangleNodeChanged().Subscribe(
        [&](RectangleNode& n, RectangleNodeMember m) {
            // SetWidth raises a change of its own, so without this test for Location the handler
            // would be entered again from inside itself.
            if (m == RectangleNodeMember::Location) n.SetWidth(60);
        });
    node->BeginOperation("Moving");
    Drag(*node).To({70, 20});
    node->EndOperation();
    EXPECT_EQ(node->Width(), 60);
    EXPECT_EQ(node->GeometricComponent().Bounds().X, 68);
    // The bounds reach 2 beyond the node on every side: 70 - 2 = 68 for the left edge and 60 + 2 *
    // 2 = 64 for the width. The width set by the handler during the move is therefore included.
    EXPECT_EQ(node->GeometricComponent().Bounds().Width, 64);
}

TEST_F(RectangleNodeTest, ADragBackToItsStartLogsNothing) {
    node->BeginOperation("Moving");
    seen.clear();
    // The drag runs through all its phases but ends at the location where it began, so neither
    // records nor events may result.
    Drag(*node).To({10, 20});
    node->EndOperation();
    EXPECT_TRUE(g.Logged<RectangleNode::MoveUpdate>().empty());
    EXPECT_TRUE(g.Logged<RectangleNode::MoveCommit>().empty());
    EXPECT_TRUE(seen.empty());
    // A commit without an update moves nothing either.
    Drag drag(*node);
    // Prepare and Update are left out here, so the commit finds no movement to record.
    drag.mover.SetPhase(Geometric::MovingPhase::Init());
    drag.Commit();
    EXPECT_TRUE(g.Logged<RectangleNode::MoveCommit>().empty());
}

// A handler that fails while a drag is undone must not leave the graph's
// logging suspended between the two records.
TEST_F(RectangleNodeTest, AFailingUndoOfADragLeavesLoggingResumed) {
    node->BeginOperation("Moving");
    Drag(*node).To({50, 20});
    node->EndOperation();
    bool fail = true;
    // The flag allows the handler to stay subscribed and be switched off later, so the same node
    // can be changed again after the failed undo.
    auto thrower = node->RectangleNodeChanged().Subscribe([&](RectangleNode&, RectangleNodeMember) {
        if (fail) throw std::runtime_error("handler failed");
    });
    EXPECT_THROW(g.reg->log.Undo(), std::runtime_error);
    EXPECT_EQ(g.reg->suspended, 0);
    fail = false;
    // A real change from 30 to 31 shows that logging works again, which the counter alone would
    // not prove.
    node->SetWidth(31);
    EXPECT_FALSE(g.Logged<RectangleNodeLogging::WidthChanging>().empty());
}

}  // namespace
}  // namespace Corvanta::Diagrams::Nodes

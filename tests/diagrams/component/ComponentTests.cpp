/*
 * Tests a node that owns one geometric component, from its allocation to its stored form. BoxNode
 * answers the component's allocate event with the rectangle in its place field, and adding the
 * node to a graph activates it and triggers the first allocation. The other half writes the node's
 * contents as XML, reads them into a new node and copies a node through its factory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basis/xml/XmlWriter.h"
#include "diagrams/component/Component.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/graph/NodeFactory.h"

namespace Corvanta::Diagrams::Graphs {
namespace {

class BoxNode;

class BoxFactory : public NodeFactory {
public:
    const std::string& QualifiedName() const override {
        static const std::string name = "Corvanta.Test.Box";
        return name;
    }
    // Defined after BoxNode, because make_shared needs the complete type.
    NodePtr UnsafeCreate(const std::string& id) const override;
};

const BoxFactory& TheBoxFactory() {
    // One factory is built on first use and lives to the end of the program, so the nodes can hand
    // out references to it.
    static const BoxFactory factory;
    return factory;
}

class BoxNode : public ComponentNode {
public:
    explicit BoxNode(std::string id) : ComponentNode(std::move(id)), geometry(*this) {
        // The handler reads place when an allocation happens, not when it is subscribed, so a
        // changed place takes effect at the next reallocation.
        sub = geometry.Allocate().Subscribe(
            [this](GeometricComponent&, AllocateEventArgs& e) { e.Rect = place; });
    }
    const NodeFactory& Factory() const override { return TheBoxFactory(); }
    std::vector<Component*> Components() const override {
        // The method is const but the interface wants mutable pointers, hence the cast.
        return {const_cast<GeometricComponent*>(&geometry)};
    }
    GeometricComponent geometry;
    Geometric::Rect place{1, 2, 3, 4};
    // Declared last and so destroyed first, while the component and the rectangle that the handler
    // uses still exist.
    Base::Subscription sub;
};

NodePtr BoxFactory::UnsafeCreate(const std::string& id) const {
    return std::make_shared<BoxNode>(id);
}

std::string Written(const Node& node) {
    std::string out;
    auto w = Xml::XmlWriter::ToBuffer(out);
    w.WriteStartElement("node");
    node.WriteContents(w);
    w.WriteEndElement();
    // The writer is closed before its output is returned.
    w.Close();
    return out;
}

TEST(ComponentTest, ReallocatingToTheSameBoundsRaisesReallocatedOnly) {
    auto box = std::static_pointer_cast<BoxNode>(TheBoxFactory().Create());
    std::vector<std::string> events;
    auto s1 = box->geometry.BoundsChanged().Subscribe(
        [&](Geometric::IBounded&) { events.push_back("bounds"); });
    auto s2 = box->geometry.Reallocated().Subscribe(
        [&](GeometricComponent&, AllocateEventArgs&) { events.push_back("reallocated"); });
    auto graph = std::make_shared<Graph>("g");
    graph->Nodes().AddRange({box});  // activation reallocates
    EXPECT_EQ(box->geometry.Bounds(), Geometric::Rect(1, 2, 3, 4));
    // The place is still (1, 2, 3, 4), so this adds a "reallocated" but no second "bounds".
    box->geometry.Reallocate();
    EXPECT_EQ(events, (std::vector<std::string>{"bounds", "reallocated", "reallocated"}));
    // The bounds reach from (1, 2) to (4, 6), and their edges count as part of them.
    EXPECT_TRUE(box->geometry.Intersects(Geometric::Rect(4, 6, 1, 1)));  // touches a corner
    EXPECT_TRUE(box->geometry.Intersects(Geometric::Point(1, 6)));
    EXPECT_FALSE(box->geometry.Intersects(Geometric::Point(0.999, 3)));
}

TEST(ComponentTest, ZIsAlwaysWrittenAndANegativeZRoundTrips) {
    auto box = std::static_pointer_cast<BoxNode>(TheBoxFactory().Create());
    EXPECT_EQ(Written(*box), "<node>\r\n\t<z>0</z>\r\n</node>");
    box->geometry.SetZ(-3);
    const std::string xml = Written(*box);
    EXPECT_EQ(xml, "<node>\r\n\t<z>-3</z>\r\n</node>");
    auto back = std::static_pointer_cast<BoxNode>(TheBoxFactory().Create());
    auto s = XmlStream::FromString(xml);
    XmlReaderModule::Run(s, back->ReadContents());
    EXPECT_EQ(back->geometry.Z(), -3);
    auto copy = std::static_pointer_cast<BoxNode>(TheBoxFactory().Copy(*box));
    EXPECT_EQ(copy->geometry.Z(), -3);
    // A copy takes over the contents but gets an identity of its own.
    EXPECT_NE(copy->Id(), box->Id());
    EXPECT_TRUE(copy->EquivalentContents(*box));
}

}  // namespace
}  // namespace Corvanta::Diagrams::Graphs

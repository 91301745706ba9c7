/*
 * Gives the interaction tests a ready editor and turns plain coordinates, buttons and keys into
 * events on the panel's input source. The constructor puts a recording register into the graph,
 * sizes the panel and shows the graph. Tests then add nodes, keep behaviours and listeners in
 * subs, raise input, and read from the register which operations it caused.
 */
#pragma once
// An editor model (the panel without the toolkit) showing a graph, with
// helpers that raise pointer and key records on its input in view pixels.
// At scale 1 with the diagram inside the first page, view pixels are
// diagram units.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "diagrams/diagram/DiagramBuffer.h"
#include "diagrams/diagram/DiagramEditorModel.h"
#include "diagrams/graph/GraphTestSupport.h"
#include "diagrams/interaction/InputTestNodes.h"

namespace Corvanta::Diagrams::Controls::Testing {

struct InputFixture : ::testing::Test {
    // Declared before editor, which is built on it and must be destroyed first.
    std::unique_ptr<DiagramBuffer> buffer = DiagramBuffer::Create();
    DiagramEditorModel editor{*buffer};
    std::shared_ptr<DiagramPanelModel> panel = editor.Panel();
    std::shared_ptr<Graphs::Graph> graph = std::make_shared<Graphs::Graph>("g");
    std::shared_ptr<Graphs::Testing::RecordingRegister> operations =
        std::make_shared<Graphs::Testing::RecordingRegister>();
    // Declared last, so it is destroyed first: behaviours and listeners go while the panel, graph
    // and editor still exist.
    std::vector<Base::Subscription> subs;

    InputFixture() {
        graph->SetOperationActionRegister(operations);
        panel->SetViewportSize(800, 600);
        editor.Diagram().SetGraph(graph);
    }

    InputSource& Input() { return *panel->Input(); }
    Diagram& TheDiagram() { return editor.Diagram(); }

    std::shared_ptr<RecordingNode> Add(Geometric::Rect place, std::int32_t z = 0) {
        auto n = MakeRecordingNode(place, z);
        graph->Nodes().AddRange({n});
        // The caller shares ownership, so a test can inspect the node after the graph has removed
        // it.
        return n;
    }

    static PointerEvent At(double x, double y, MouseButtons buttons = MouseButtons::None,
                           ModifierKeys modifiers = ModifierKeys::None) {
        PointerEvent e;
        e.Position = {x, y};
        e.Buttons = buttons;
        e.Modifiers = modifiers;
        return e;
    }
    bool Enter(double x, double y) { return Input().RaisePointerEntered(At(x, y)); }
    bool Leave(double x, double y) { return Input().RaisePointerExited(At(x, y)); }
    // A drag has to pass the button that is down; the default describes a pointer moving with no
    // button held.
    bool Move(double x, double y, MouseButtons held = MouseButtons::None) {
        return Input().RaisePointerMoved(At(x, y, held));
    }
    bool Press(double x, double y, int clicks = 1, MouseButtons button = MouseButtons::Left,
               ModifierKeys modifiers = ModifierKeys::None) {
        PointerEvent e = At(x, y, button, modifiers);
        // The click count is given by the test and not worked out from timing, so a double click
        // needs just one call with 2.
        e.ClickCount = clicks;
        e.ChangedButton = button;
        return Input().RaisePointerPressed(e);
    }
    bool Release(double x, double y, MouseButtons button = MouseButtons::Left) {
        // The button is already up in a release, so Buttons stays None and only ChangedButton
        // names it.
        PointerEvent e = At(x, y);
        e.ChangedButton = button;
        return Input().RaisePointerReleased(e);
    }
    bool KeyDown(Key key) {
        KeyEvent k;
        k.Key = key;
        return Input().RaiseKeyDown(k);
    }
    bool KeyUp(Key key) {
        KeyEvent k;
        k.Key = key;
        return Input().RaiseKeyUp(k);
    }
};

using Log = std::vector<std::string>;

}  // namespace Corvanta::Diagrams::Controls::Testing

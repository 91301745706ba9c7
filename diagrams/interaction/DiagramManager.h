#pragma once
// The standard pointer behaviour of an editable diagram panel: a click
// selects (Shift toggles), a press on empty space clears the selection, a
// drag on empty space draws a selection frame that adds what it covers,
// and a drag of the selection moves it as one operation "Moving".
//
// Each behaviour follows the left-button presses of the panel's input
// (handled ones are left alone); the editor starts them in the order
// clickable, unclickable, selectable, movable, and a press runs them in
// that order.  Disposing one stops new gestures; a frame or a move already
// under way goes on to its end.  UI thread only.
#include "basis/base/Event.h"
#include "diagrams/diagram/DiagramPanelModel.h"

namespace Corvanta::Diagrams::Controls::DiagramManager {

// The panel must outlive the subscriptions (and a gesture under way).
Base::Subscription makeClickable(IDiagramPanel& panel);
Base::Subscription makeUnclickable(IDiagramPanel& panel);
Base::Subscription makeSelectable(IDiagramPanel& panel);
Base::Subscription makeMovable(IDiagramPanel& panel);

// Whether the element takes part in a move by itself, and whether a node
// whose own geometry is not movable follows one (its relations' other ends
// are selected and movable).
bool isMovable(Graphs::Node& node);
bool isMovableToo(Graphs::Node& node);

}  // namespace Corvanta::Diagrams::Controls::DiagramManager

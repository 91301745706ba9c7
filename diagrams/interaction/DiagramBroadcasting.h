#pragma once
// Delivers the pointer and key input of a diagram panel to the diagram's
// elements.  A pointer event goes to the captured selected elements, else
// to the selected elements under the pointer (topmost first), else to all
// elements under the pointer, each stage stopping once the event is
// handled.  The routing follows the element under the pointer (the actor)
// for enter and leave, the one focused element for keys, and the cursor
// the view shows.
//
// BroadcastWithToolbox puts an element in front of that routing that, while
// the toolbox has a factory, keeps a prototype made by it (the candidate)
// in the graph inside one operation "Prototyping": the candidate's own
// hooks decide when it is placed (the operation ends, the toolbox is reset)
// and leaving the view, another factory or Escape remove it (cancelled).
//
// UI thread only.  The returned subscriptions stop it.
#include "basis/base/Event.h"
#include "diagrams/diagram/DiagramPanelModel.h"
#include "diagrams/diagram/DiagramToolbox.h"

namespace Corvanta::Diagrams::Controls::DiagramBroadcasting {

// element, when given, receives every event before the diagram's elements;
// it must outlive the subscription, as must the panel.
Base::Subscription broadcast(IDiagramPanel& panel, IDiagramInputElement* element = nullptr);

// Disposing it removes a candidate that still exists and cancels its
// operation, so that no "Prototyping" stays open.
Base::Subscription broadcastWithToolbox(DiagramToolbox& toolbox, IDiagramPanel& panel,
                                        IDiagramInputElement* element = nullptr);

}  // namespace Corvanta::Diagrams::Controls::DiagramBroadcasting

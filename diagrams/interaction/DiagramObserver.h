#pragma once
// The changes of the graph a Diagram shows as push streams, so that
// commands can recompute what they depend on: f runs at every change of
// the shown graph and at every selection (and node) change of the current
// graph; only the current graph's events count.  Nothing is pushed at
// subscription.
#include <memory>

#include "diagrams/diagram/Diagram.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/rendering/Observable.h"

namespace Corvanta::Diagrams::Controls::DiagramObserver {

// The graph, or a new empty graph "fake" for none.
std::shared_ptr<Graphs::Graph> mapGraph(const std::shared_ptr<Graphs::Graph>& graph);

// mapGraph of the diagram's graph at each GraphChanged.
Observable<std::shared_ptr<Graphs::Graph>> observeGraphChange(Diagram& diagram);

namespace Detail {
Observable<int> RangeEvents(const std::shared_ptr<Graphs::Graph>& graph, bool allNodes);
}  // namespace Detail

// f(SelectedNodeCollection&) -> R.
template <class R, class F>
Observable<R> observeSelectedNodes(F f, Diagram& diagram) {
    auto graphs = observeGraphChange(diagram);
    Observable<Observable<R>> outer([graphs, f](Observer<Observable<R>> o) {
        auto next = o.OnNext;
        return graphs.Subscribe([next, f](const std::shared_ptr<Graphs::Graph>& g) {
            f(g->SelectedNodes());
            Observable<int> events = Detail::RangeEvents(g, false);
            if (next)
                next(Observable<R>([events, g, f](Observer<R> inner) {
                    auto push = inner.OnNext;
                    return events.Subscribe([push, g, f](const int&) {
                        R r = f(g->SelectedNodes());
                        if (push) push(r);
                    });
                }));
        });
    });
    return ObservableModule::concat(outer);
}

// f(NodeCollection&, SelectedNodeCollection&) -> R.
template <class R, class F>
Observable<R> observeAllNodes(F f, Diagram& diagram) {
    auto graphs = observeGraphChange(diagram);
    Observable<Observable<R>> outer([graphs, f](Observer<Observable<R>> o) {
        auto next = o.OnNext;
        return graphs.Subscribe([next, f](const std::shared_ptr<Graphs::Graph>& g) {
            f(g->Nodes(), g->SelectedNodes());
            Observable<int> events = Detail::RangeEvents(g, true);
            if (next)
                next(Observable<R>([events, g, f](Observer<R> inner) {
                    auto push = inner.OnNext;
                    return events.Subscribe([push, g, f](const int&) {
                        R r = f(g->Nodes(), g->SelectedNodes());
                        if (push) push(r);
                    });
                }));
        });
    });
    return ObservableModule::concat(outer);
}

}  // namespace Corvanta::Diagrams::Controls::DiagramObserver

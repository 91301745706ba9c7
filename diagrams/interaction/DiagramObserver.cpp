/*
 * Reduces graph events to simple streams: observeGraphChange pushes a graph that is never null,
 * and RangeEvents pushes a bare signal for range changes. The header's templates join the two and
 * read the collections again at each signal.
 */
#include "diagrams/interaction/DiagramObserver.h"

#include <vector>

namespace Corvanta::Diagrams::Controls::DiagramObserver {

std::shared_ptr<Graphs::Graph> mapGraph(const std::shared_ptr<Graphs::Graph>& graph) {
    return graph ? graph : std::make_shared<Graphs::Graph>("fake");
}

Observable<std::shared_ptr<Graphs::Graph>> observeGraphChange(Diagram& diagram) {
    // Held as a plain pointer, so the diagram must outlive the observable and later subscriptions
    // to it.
    Diagram* d = &diagram;
    return Observable<std::shared_ptr<Graphs::Graph>>([d](Observer<std::shared_ptr<Graphs::Graph>> o) {
        auto next = o.OnNext;
        return d->GraphChanged().Subscribe([next](Diagram& sender, const DiagramEventArgs&) {
            if (next) next(mapGraph(sender.Graph()));
        });
    });
}

namespace Detail {

Observable<int> RangeEvents(const std::shared_ptr<Graphs::Graph>& graph, bool allNodes) {
    std::weak_ptr<Graphs::Graph> weak = graph;
    // The graph is looked up at subscription, not at creation; if it is gone by then, the
    // subscriber gets an empty subscription and no events.
    return Observable<int>([weak, allNodes](Observer<int> o) {
        auto g = weak.lock();
        if (!g) return Base::Subscription();
        auto next = o.OnNext;
        auto subs = std::make_shared<std::vector<Base::Subscription>>();
        auto push = [next](auto&&...) {
            if (next) next(0);
        };
        if (allNodes) {
            subs->push_back(g->NodeRangeAdded().Subscribe(push));
            subs->push_back(g->NodeRangeRemoved().Subscribe(push));
        }
        subs->push_back(g->SelectedNodeRangeAdded().Subscribe(push));
        subs->push_back(g->SelectedNodeRangeRemoved().Subscribe(push));
        return Base::Subscription([subs] { subs->clear(); });
    });
}

}  // namespace Detail

}  // namespace Corvanta::Diagrams::Controls::DiagramObserver

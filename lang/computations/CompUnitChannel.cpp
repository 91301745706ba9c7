#include "lang/computations/CompUnitChannel.h"

#include "basis/base/InvalidCastException.h"

namespace Corvanta::Lang::Computations {

namespace {
template <class H>
std::shared_ptr<const std::vector<H>> Appended(const std::shared_ptr<const std::vector<H>>& old,
                                               H handler) {
    auto next = old ? std::make_shared<std::vector<H>>(*old) : std::make_shared<std::vector<H>>();
    next->push_back(std::move(handler));
    return next;
}
}  // namespace

void CompUnitChannel::Add(std::unique_ptr<CompUnitHandlerStore>& store, CompUnitKey key,
                          CompUnitHandler handler) {
    if (!handler) return;
    if (!store) store = std::make_unique<CompUnitHandlerStore>();
    if (auto* e = store->Find(key)) {
        if (e->linkers) throw Base::InvalidCastException();
        e->handlers = Appended(e->handlers, std::move(handler));
        return;
    }
    store->entries_.push_back(
        {key, Appended<CompUnitHandler>(nullptr, std::move(handler)), nullptr});
}

void CompUnitChannel::Add(std::unique_ptr<CompUnitHandlerStore>& store, CompUnitKey key,
                          CompUnitLinker handler) {
    if (!handler) return;
    if (!store) store = std::make_unique<CompUnitHandlerStore>();
    if (auto* e = store->Find(key)) {
        if (e->handlers) throw Base::InvalidCastException();
        e->linkers = Appended(e->linkers, std::move(handler));
        return;
    }
    store->entries_.push_back(
        {key, nullptr, Appended<CompUnitLinker>(nullptr, std::move(handler))});
}

void CompUnitChannel::Invoke(const CompUnitHandlerStore* store, CompUnitKey key, CompObject& sender,
                             CompUnit& input, CompUnit& unit) {
    if (!store) return;
    const auto* e = store->Find(key);
    if (!e || !e->linkers) return;
    const auto linkers = e->linkers;  // keeps the list alive while handlers add more
    for (const auto& h : *linkers) h(sender, input, unit);
}

void CompUnitChannel::Invoke(const CompUnitHandlerStore* store, CompUnitKey key, CompObject& sender,
                             CompUnit& unit) {
    if (!store) return;
    const auto* e = store->Find(key);
    if (!e || !e->handlers) return;
    const auto handlers = e->handlers;
    for (const auto& h : *handlers) h(sender, unit);
}

}  // namespace Corvanta::Lang::Computations

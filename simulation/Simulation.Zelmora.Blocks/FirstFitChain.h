#pragma once
// The delay chain of a storage: waiting requests in transact order (larger
// priority first, earlier arrival first among equal priorities), each with
// the number of units it asks for, and the search for the first request in
// that order that fits into the free units.  A treap ordered by (minus the
// priority, arrival) whose nodes also know the smallest request in their
// subtree answers that search, the insertion and the removal in expected
// logarithmic time, where a scan of a plain ordered storage would be linear
// in the waiting line.  One node per waiting request, and nothing else.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "basis/base/Errors.h"

namespace Simulation::Zelmora::Blocks::Detail {

template <class T>
class FirstFitChain {
public:
    FirstFitChain() = default;
    FirstFitChain(const FirstFitChain&) = delete;
    FirstFitChain& operator=(const FirstFitChain&) = delete;

    bool IsEmpty() const noexcept { return root_ == nullptr; }
    std::int32_t Count() const noexcept { return count_; }

    // Adds a request behind every request of the same or a larger priority.
    void Enqueue(std::int32_t priority, std::int32_t amount, T item) {
        auto node = std::make_unique<Node>(-static_cast<std::int64_t>(priority), amount,
                                           NextWeight(), std::move(item));
        auto [left, right] = Split(std::move(root_), node->key);
        root_ = Merge(Merge(std::move(left), std::move(node)), std::move(right));
        ++count_;
    }

    // Removes and returns the first request in chain order that asks for
    // at most `limit` units, or nothing.
    std::optional<T> RemoveFirstFit(std::int32_t limit) {
        if (!root_ || root_->minAmount > limit) return std::nullopt;
        std::optional<T> found;
        root_ = RemoveFirst(std::move(root_), limit, found);
        --count_;
        return found;
    }

    // Visits the requests in chain order: f(amount, item).
    template <class F>
    void ForEach(F&& f) const {
        Visit(root_.get(), f);
    }

    // Drops every request (their items are destroyed here).
    void Clear() noexcept {
        root_.reset();
        count_ = 0;
    }

private:
    struct Node {
        Node(std::int64_t k, std::int32_t a, std::uint32_t w, T x)
            : key(k), amount(a), minAmount(a), weight(w), item(std::move(x)) {}
        std::int64_t key;  // minus the priority
        std::int32_t amount;
        std::int32_t minAmount;  // over the subtree
        std::uint32_t weight;    // the treap's heap order, larger on top
        T item;
        std::unique_ptr<Node> left;
        std::unique_ptr<Node> right;
    };
    using Link = std::unique_ptr<Node>;

    static void Update(Node& n) noexcept {
        std::int32_t m = n.amount;
        if (n.left && n.left->minAmount < m) m = n.left->minAmount;
        if (n.right && n.right->minAmount < m) m = n.right->minAmount;
        n.minAmount = m;
    }

    // (keys <= key, keys > key); the arrival order within a key is kept.
    static std::pair<Link, Link> Split(Link t, std::int64_t key) {
        if (!t) return {nullptr, nullptr};
        if (t->key <= key) {
            auto [l, r] = Split(std::move(t->right), key);
            t->right = std::move(l);
            Update(*t);
            return {std::move(t), std::move(r)};
        }
        auto [l, r] = Split(std::move(t->left), key);
        t->left = std::move(r);
        Update(*t);
        return {std::move(l), std::move(t)};
    }

    // Every node of a before every node of b.
    static Link Merge(Link a, Link b) {
        if (!a) return b;
        if (!b) return a;
        if (a->weight >= b->weight) {
            a->right = Merge(std::move(a->right), std::move(b));
            Update(*a);
            return a;
        }
        b->left = Merge(std::move(a), std::move(b->left));
        Update(*b);
        return b;
    }

    // t->minAmount <= limit on entry.
    static Link RemoveFirst(Link t, std::int32_t limit, std::optional<T>& found) {
        if (t->left && t->left->minAmount <= limit) {
            t->left = RemoveFirst(std::move(t->left), limit, found);
        } else if (t->amount <= limit) {
            found.emplace(std::move(t->item));
            return Merge(std::move(t->left), std::move(t->right));
        } else {
            t->right = RemoveFirst(std::move(t->right), limit, found);
        }
        Update(*t);
        return t;
    }

    template <class F>
    static void Visit(const Node* n, F& f) {
        while (n) {
            Visit(n->left.get(), f);
            f(n->amount, static_cast<const T&>(n->item));
            n = n->right.get();
        }
    }

    // The weights only balance the tree; the order of requests never
    // depends on them.
    std::uint32_t NextWeight() noexcept {
        seed_ ^= seed_ << 13;
        seed_ ^= seed_ >> 17;
        seed_ ^= seed_ << 5;
        return seed_;
    }

    Link root_;
    std::int32_t count_ = 0;
    std::uint32_t seed_ = 2463534242u;
};

}  // namespace Simulation::Zelmora::Blocks::Detail

#pragma once
// An ordered set whose links live in its elements: a doubly linked list in
// which every element carries, per kind of collection, a successor, a
// predecessor and a membership tag.  A concrete collection says which fields
// through six accessors.  Adding, removing and testing membership take
// constant time and allocate nothing; an element is in each kind of
// collection at most once.  Elements are compared by identity; the
// collection does not own them.
//
// Enumerations check the collection's version: a change made while an
// enumeration is under way makes its next step fail with "The collection was
// modified" (unless it has already reached the end).
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "basis/base/Errors.h"

namespace Corvanta::Diagrams::Collections {

template <class T>
class IntrusiveCollection {
public:
    class Iterator;
    class Enumeration;

    IntrusiveCollection() = default;
    IntrusiveCollection(const IntrusiveCollection&) = delete;
    IntrusiveCollection& operator=(const IntrusiveCollection&) = delete;
    virtual ~IntrusiveCollection() = default;

    bool IsReadOnly() const noexcept { return false; }
    std::size_t Count() const noexcept { return count_; }
    bool IsEmpty() const noexcept { return count_ == 0; }
    T* First() const noexcept { return first_; }
    T* Last() const noexcept { return last_; }

    // Appends e.  An element already in a collection of this kind must not
    // be added again: callers test Contains first where it matters.
    void Add(T& e) {
        if (last_ != nullptr) {
            SetSucc(*last_, &e);
            SetPrev(e, last_);
        } else {
            first_ = &e;
        }
        last_ = &e;
        SetTag(e, true);
        ++count_;
        ++version_;
    }

    // Unlinks e; false (and nothing changes) when it was not in.
    bool Remove(T& e) {
        if (!Tag(e)) return false;
        T* p = Prev(e);
        T* s = Succ(e);
        if (p != nullptr && s != nullptr) {
            SetSucc(*p, s);
            SetPrev(*s, p);
            SetPrev(e, nullptr);
            SetSucc(e, nullptr);
        } else if (p != nullptr) {
            last_ = p;
            SetSucc(*p, nullptr);
            SetPrev(e, nullptr);
        } else if (s != nullptr) {
            first_ = s;
            SetPrev(*s, nullptr);
            SetSucc(e, nullptr);
        } else {
            first_ = nullptr;
            last_ = nullptr;
        }
        SetTag(e, false);
        --count_;
        ++version_;
        return true;
    }

    // Moves e, which is in, to just after `after` (to the front when after
    // is null); nothing when `after` is not in or is e itself.
    void MoveAfter(T& e, T* after) {
        if (!Tag(e) || &e == after || (after != nullptr && !Tag(*after)) || Prev(e) == after) return;
        Remove(e);
        T* s = after != nullptr ? Succ(*after) : first_;
        SetPrev(e, after);
        SetSucc(e, s);
        if (after != nullptr)
            SetSucc(*after, &e);
        else
            first_ = &e;
        if (s != nullptr)
            SetPrev(*s, &e);
        else
            last_ = &e;
        SetTag(e, true);
        ++count_;
        ++version_;
    }

    // Add of each item in order.
    template <class Range>
    void AddRange(const Range& items) {
        for (auto&& item : items) Add(Deref(item));
    }
    // Remove of each item in order, results ignored.
    template <class Range>
    void RemoveRange(const Range& items) {
        for (auto&& item : items) (void)Remove(Deref(item));
    }

    // Unlinks every element, from the last one back.
    void Clear() {
        while (last_ != nullptr) Remove(*last_);
    }

    bool Contains(const T& e) const { return Tag(e); }

    // Writes the elements in order into target from index on.
    void CopyTo(std::span<T*> target, std::size_t index) const {
        if (index > target.size() || target.size() - index < count_)
            throw Base::ArgumentException(
                "Destination array was not long enough. Check the destination index, length, "
                "and the array's lower bounds.");
        std::size_t i = index;
        for (T* e : Enumerate()) target[i++] = e;
    }

    // A lazy sequence of the elements, which remembers the version of the
    // collection at the moment it is made.
    Enumeration Enumerate() const { return Enumeration(*this); }
    Iterator begin() const { return Enumerate().begin(); }
    Iterator end() const { return Iterator(); }

    std::uint32_t Version() const noexcept { return version_; }

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T* const&;

        Iterator() = default;
        reference operator*() const { return current_; }
        Iterator& operator++() {
            Step();
            return *this;
        }
        void operator++(int) { Step(); }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.current_ == b.current_;
        }

    private:
        friend class Enumeration;
        Iterator(const IntrusiveCollection* owner, std::uint32_t version)
            : owner_(owner), version_(version), cursor_(owner->first_) {
            Step();
        }
        void Step() {
            if (cursor_ == nullptr) {
                current_ = nullptr;
                return;
            }
            if (owner_->version_ != version_)
                throw Base::InvalidOperationException("The collection was modified");
            current_ = cursor_;
            cursor_ = owner_->Succ(*cursor_);
        }

        const IntrusiveCollection* owner_ = nullptr;
        std::uint32_t version_ = 0;
        T* cursor_ = nullptr;
        T* current_ = nullptr;
    };

    class Enumeration {
    public:
        Iterator begin() const { return Iterator(owner_, version_); }
        Iterator end() const { return Iterator(); }

    private:
        friend class IntrusiveCollection;
        explicit Enumeration(const IntrusiveCollection& owner)
            : owner_(&owner), version_(owner.version_) {}
        const IntrusiveCollection* owner_;
        std::uint32_t version_;
    };

protected:
    // The six accessors of the element's fields for this kind of collection.
    virtual T* Succ(const T& e) const = 0;
    virtual T* Prev(const T& e) const = 0;
    virtual bool Tag(const T& e) const = 0;
    virtual void SetSucc(T& e, T* succ) const = 0;
    virtual void SetPrev(T& e, T* prev) const = 0;
    virtual void SetTag(T& e, bool tag) const = 0;

private:
    static T& Deref(T& e) { return e; }
    static T& Deref(T* e) { return *e; }
    template <class P>
    static T& Deref(const P& p) requires requires {
        *p;
    }
    { return *p; }

    T* first_ = nullptr;
    T* last_ = nullptr;
    std::uint32_t version_ = 0;
    std::size_t count_ = 0;
};

namespace Extensions {

// For each item in order, removes its first occurrence from the list (by
// ==); items not in the list are ignored.
template <class List, class Range>
void RemoveRange(List& list, const Range& items) {
    for (const auto& item : items) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == item) {
                list.erase(it);
                break;
            }
        }
    }
}

}  // namespace Extensions

}  // namespace Corvanta::Diagrams::Collections

#pragma once
// CursorList: an ordered list of non-owning item pointers with one built-in cursor. The task
// manager's layers, the picture caches' buckets and many screens keep their items in one.
//
// Iteration starts with First and goes on with Next until null. To drop items while
// iterating, continue with the result of RemoveCurrent instead of Next: removing the current
// item then never skips or repeats one. The list never deletes its items.
//
// It lives here, below graphics, because the caches and everything above them use it; it is
// one header with no library of its own.

#include <cstddef>
#include <iterator>
#include <list>

namespace tavolle {

template <class T> class CursorList {
    using Nodes = std::list<T*>;

  public:
    using const_iterator = typename Nodes::const_iterator;

    CursorList() = default;
    CursorList(const CursorList&) = delete;
    CursorList& operator=(const CursorList&) = delete;

    // A new item at the tail; the cursor stays where it was.
    void Append(T* item) { nodes_.push_back(item); }

    // Cursor to the head (tail) and its item; null when the list is empty.
    T* First() { return settle(nodes_.begin()); }
    T* Last() { return nodes_.empty() ? settle(nodes_.end()) : settle(std::prev(nodes_.end())); }
    // Moves the cursor one node on (back) and returns its item; past either end the cursor is
    // cleared and the result is null. A cleared cursor stays cleared.
    T* Next() { return cursor_ == nodes_.end() ? nullptr : settle(std::next(cursor_)); }
    T* Prev() {
        if (cursor_ == nodes_.end() || cursor_ == nodes_.begin()) return settle(nodes_.end());
        return settle(std::prev(cursor_));
    }
    // The cursor's item, or null when the cursor is cleared.
    T* Current() const { return cursor_ == nodes_.end() ? nullptr : *cursor_; }

    // Unlinks the cursor's node, moves the cursor to the node that followed it and returns that
    // node's item (null at the end, or when the cursor was cleared).
    T* RemoveCurrent() {
        if (cursor_ == nodes_.end()) return nullptr;
        return settle(nodes_.erase(cursor_));
    }
    // Removes the first node holding item, scanning from the head; the cursor then stands on
    // the following node, whose item is returned. Null (and a cleared cursor) when the item is
    // not in the list or was the last.
    T* Remove(const T* item) {
        for (T* at = First(); at; at = Next())
            if (at == item) return RemoveCurrent();
        return nullptr;
    }
    // Item index 0..Count()-1, leaving the cursor on it; out of range clears the cursor.
    T* At(int index) {
        if (index < 0 || index >= Count()) return settle(nodes_.end());
        return settle(std::next(nodes_.begin(), index));
    }
    void RemoveAll() {
        nodes_.clear();
        cursor_ = nodes_.end();
    }

    int Count() const { return static_cast<int>(nodes_.size()); }
    bool empty() const { return nodes_.empty(); }
    bool contains(const T* item) const {
        for (const T* at : nodes_)
            if (at == item) return true;
        return false;
    }

    // Plain iteration for passes that do not change the list (the cursor is not moved).
    const_iterator begin() const { return nodes_.begin(); }
    const_iterator end() const { return nodes_.end(); }

  private:
    T* settle(typename Nodes::iterator at) {
        cursor_ = at;
        return at == nodes_.end() ? nullptr : *at;
    }

    Nodes nodes_;
    typename Nodes::iterator cursor_ = nodes_.end();
};

} // namespace tavolle

#pragma once

#include "library/VQFoundation/VQFDoublyLinkedListForwardBackwardEnumerator.h"

#include <cstddef>
#include <memory>
#include <optional>

// A doubly linked list of objects; the queue and stack are built on it. Nodes of removed objects
// are kept for the next ones (up to SpareNodesKept), so a stack or queue that grows and shrinks
// around a depth allocates nothing once it has been there.
template <typename T>
class VQFDoublyLinkedList {
public:
    using Node = VQFDoublyLinkedListNode<T>;
    using Enumerator = VQFDoublyLinkedListForwardBackwardEnumerator<T>;

    VQFDoublyLinkedList() = default;
    VQFDoublyLinkedList(const VQFDoublyLinkedList&) = delete;
    VQFDoublyLinkedList& operator=(const VQFDoublyLinkedList&) = delete;

    static constexpr std::size_t SpareNodesKept = 16;

    ~VQFDoublyLinkedList() {
        // Unlink one node at a time: letting the chain of owning links unwind would recurse once per node.
        tail_.reset();
        while (head_) {
            head_ = std::move(head_->next);
        }
        while (spare_) {
            spare_ = std::move(spare_->next);
        }
    }

    void appendObject(T object) {
        auto node = freshNode();
        node->data = std::move(object);
        if (tail_) {
            node->previous = tail_;
            tail_->next = node;
        } else {
            head_ = node;
        }
        tail_ = std::move(node);
        ++numberOfItems_;
    }

    void prependObject(T object) {
        auto node = freshNode();
        node->data = std::move(object);
        if (head_) {
            head_->previous = node;
            node->next = std::move(head_);
        } else {
            tail_ = node;
        }
        head_ = std::move(node);
        ++numberOfItems_;
    }

    std::optional<T> firstObject() const { return head_ ? std::optional<T>(head_->data) : std::nullopt; }
    std::optional<T> lastObject() const { return tail_ ? std::optional<T>(tail_->data) : std::nullopt; }
    // The tail object where it lies, for a reader that needs no copy; null when empty.
    T* lastObjectInPlace() const { return tail_ ? &tail_->data : nullptr; }

    // The tail object moved out, and its node removed; none when empty.
    std::optional<T> takeLastObject() {
        if (!tail_) return std::nullopt;
        std::optional<T> object(std::move(tail_->data));
        removeLastObject();
        return object;
    }

    void removeFirstObject() {
        if (!head_) {
            return;
        }
        std::shared_ptr<Node> removed = std::move(head_);
        head_ = removed->next;
        if (head_) {
            head_->previous.reset();
        } else {
            tail_.reset();
        }
        --numberOfItems_;
        keepSpare(std::move(removed));
    }

    void removeLastObject() {
        if (!tail_) {
            return;
        }
        std::shared_ptr<Node> removed = std::move(tail_);
        tail_ = removed->previous.lock();
        if (tail_) {
            tail_->next.reset();
        } else {
            head_.reset();
        }
        --numberOfItems_;
        keepSpare(std::move(removed));
    }

    std::size_t count() const { return numberOfItems_; }

    Enumerator forwardEnumerator() const { return Enumerator(Enumerator::Forward, head_); }
    Enumerator backwardEnumerator() const { return Enumerator(Enumerator::Backward, tail_); }

private:
    std::shared_ptr<Node> freshNode() {
        if (!spare_) return std::make_shared<Node>();
        std::shared_ptr<Node> node = std::move(spare_);
        spare_ = std::move(node->next);
        --sparesKept_;
        return node;
    }

    // A removed node an enumerator still holds stays its own, as it was.
    void keepSpare(std::shared_ptr<Node> node) {
        if (node.use_count() != 1 || sparesKept_ == SpareNodesKept) return;
        node->data = T(); // the object goes now, as it did with its node
        node->previous.reset();
        node->next = std::move(spare_);
        spare_ = std::move(node);
        ++sparesKept_;
    }

    std::shared_ptr<Node> head_;
    std::shared_ptr<Node> tail_;
    std::size_t numberOfItems_ = 0;
    std::shared_ptr<Node> spare_; // chained by their next links
    std::size_t sparesKept_ = 0;
};

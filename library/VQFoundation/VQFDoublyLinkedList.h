#pragma once

#include "library/VQFoundation/VQFDoublyLinkedListForwardBackwardEnumerator.h"

#include <cstddef>
#include <memory>
#include <optional>

// A doubly linked list of objects; the queue and stack are built on it.
template <typename T>
class VQFDoublyLinkedList {
public:
    using Node = VQFDoublyLinkedListNode<T>;
    using Enumerator = VQFDoublyLinkedListForwardBackwardEnumerator<T>;

    VQFDoublyLinkedList() = default;
    VQFDoublyLinkedList(const VQFDoublyLinkedList&) = delete;
    VQFDoublyLinkedList& operator=(const VQFDoublyLinkedList&) = delete;

    ~VQFDoublyLinkedList() {
        // Unlink one node at a time: letting the chain of owning links unwind would recurse once per node.
        tail_.reset();
        while (head_) {
            head_ = std::move(head_->next);
        }
    }

    void appendObject(T object) {
        auto node = std::make_shared<Node>();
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
        auto node = std::make_shared<Node>();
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
        head_ = head_->next;
        if (head_) {
            head_->previous.reset();
        } else {
            tail_.reset();
        }
        --numberOfItems_;
    }

    void removeLastObject() {
        if (!tail_) {
            return;
        }
        tail_ = tail_->previous.lock();
        if (tail_) {
            tail_->next.reset();
        } else {
            head_.reset();
        }
        --numberOfItems_;
    }

    std::size_t count() const { return numberOfItems_; }

    Enumerator forwardEnumerator() const { return Enumerator(Enumerator::Forward, head_); }
    Enumerator backwardEnumerator() const { return Enumerator(Enumerator::Backward, tail_); }

private:
    std::shared_ptr<Node> head_;
    std::shared_ptr<Node> tail_;
    std::size_t numberOfItems_ = 0;
};

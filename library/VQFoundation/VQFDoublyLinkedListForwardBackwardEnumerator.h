#pragma once

#include "library/VQFoundation/VQFDoublyLinkedListNode.h"

#include <cstdint>
#include <memory>
#include <optional>

// Walks a list's nodes from a start node, along `next` (direction 0) or `previous` (direction 1).
// It holds the node it will read next, so it stays valid while the list changes.
template <typename T>
class VQFDoublyLinkedListForwardBackwardEnumerator {
public:
    using Node = VQFDoublyLinkedListNode<T>;
    enum Direction : std::uint64_t { Forward = 0, Backward = 1 };

    VQFDoublyLinkedListForwardBackwardEnumerator(std::uint64_t direction, std::shared_ptr<Node> startNode)
        : currentNode_(std::move(startNode)), direction_(direction) {}

    // The current node's object, then a step on; none once the end is passed.
    std::optional<T> nextObject() {
        if (!currentNode_) {
            return std::nullopt;
        }
        std::optional<T> object = currentNode_->data;
        currentNode_ = direction_ == Forward ? currentNode_->next : currentNode_->previous.lock();
        return object;
    }

    std::uint64_t direction() const { return direction_; }

private:
    std::shared_ptr<Node> currentNode_;
    std::uint64_t direction_;
};

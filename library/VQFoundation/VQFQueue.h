#pragma once

#include "library/VQFoundation/VQFDoublyLinkedList.h"

#include <cstddef>
#include <optional>

// First in, first out.
template <typename T>
class VQFQueue {
public:
    void enqueueObject(T object) { linkedList_.appendObject(std::move(object)); }

    // The first object, removed; none when the queue is empty.
    std::optional<T> dequeueObject() {
        std::optional<T> object = linkedList_.firstObject();
        linkedList_.removeFirstObject();
        return object;
    }

    std::optional<T> peek() const { return linkedList_.firstObject(); }
    std::size_t count() const { return linkedList_.count(); }

private:
    VQFDoublyLinkedList<T> linkedList_;
};

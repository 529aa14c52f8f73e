#pragma once

#include "library/VQFoundation/VQFDoublyLinkedList.h"

#include <cstddef>
#include <optional>
#include <vector>

// Last in, first out; the top is the list's end.
template <typename T>
class VQFStack {
public:
    void pushObject(T object) { linkedList_.appendObject(std::move(object)); }

    // The top object, removed; none when the stack is empty.
    std::optional<T> popObject() { return linkedList_.takeLastObject(); }

    std::optional<T> top() const { return linkedList_.lastObject(); }
    // The top object where it lies, not copied; null when the stack is empty. Valid until the
    // next push or pop.
    T* topInPlace() const { return linkedList_.lastObjectInPlace(); }
    std::optional<T> peek() const { return top(); }
    std::size_t count() const { return linkedList_.count(); }

    // Every object, from the bottom (first pushed) to the top.
    std::vector<T> completeStack() const {
        std::vector<T> objects;
        objects.reserve(count());
        auto enumerator = linkedList_.forwardEnumerator();
        while (auto object = enumerator.nextObject()) {
            objects.push_back(std::move(*object));
        }
        return objects;
    }

private:
    VQFDoublyLinkedList<T> linkedList_;
};

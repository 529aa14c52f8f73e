#pragma once

#include <memory>

// One link of a VQFDoublyLinkedList. The list owns its nodes from the head forward; the back
// link is weak so the chain holds no cycles.
template <typename T>
struct VQFDoublyLinkedListNode {
    std::shared_ptr<VQFDoublyLinkedListNode> next;
    std::weak_ptr<VQFDoublyLinkedListNode> previous;
    T data;
};

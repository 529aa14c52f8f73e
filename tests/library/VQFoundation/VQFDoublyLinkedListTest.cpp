/*
 * Checks a doubly linked list and the queue and stack declared beside it. The list tests change
 * both ends and then read the result through enumerators in both directions, since a wrong
 * backward link would not show in a forward walk. Other tests keep enumerators alive across
 * removals, and hold shared pointers to see when a removed object is let go. The queue and stack
 * tests check order, reading without removal, and the answers given when empty.
 */
#include "library/VQFoundation/VQFDoublyLinkedList.h"
#include "library/VQFoundation/VQFQueue.h"
#include "library/VQFoundation/VQFStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Takes the enumerator by value and walks that copy to its end, so a caller's named enumerator is
// copied first.
template <typename Enumerator>
std::vector<std::string> drain(Enumerator enumerator) {
    std::vector<std::string> objects;
    // The loop tests whether an object was returned, not what it holds, so an empty string would
    // not end it.
    while (auto object = enumerator.nextObject()) {
        objects.push_back(*object);
    }
    return objects;
}

} // namespace

TEST(VQFDoublyLinkedList, EnumeratesBothWaysAfterAppendAndPrepend) {
    VQFDoublyLinkedList<std::string> list;
    list.appendObject("B");
    list.appendObject("C");
    list.prependObject("A");
    EXPECT_EQ(list.count(), 3u);
    EXPECT_EQ(drain(list.forwardEnumerator()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(drain(list.backwardEnumerator()), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(list.firstObject(), "A");
    EXPECT_EQ(list.lastObject(), "C");
}

TEST(VQFDoublyLinkedList, KeepsLinksRightThroughRemovalsAtBothEnds) {
    VQFDoublyLinkedList<std::string> list;
    // With one object, both ends must refer to the same node.
    list.prependObject("only");
    EXPECT_EQ(list.firstObject(), "only");
    EXPECT_EQ(list.lastObject(), "only");

    for (const char* s : {"a", "b", "c"}) {
        list.appendObject(s);
    }
    // Takes "only" off the front and "c" off the back, which leaves "a" and "b" with new
    // neighbours at both ends.
    list.removeFirstObject();
    list.removeLastObject();
    EXPECT_EQ(drain(list.forwardEnumerator()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(drain(list.backwardEnumerator()), (std::vector<std::string>{"b", "a"}));

    list.removeLastObject();
    list.removeLastObject();
    list.removeLastObject(); // on an empty list: nothing
    list.removeFirstObject();
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.firstObject(), std::nullopt);
    EXPECT_EQ(list.lastObject(), std::nullopt);
    EXPECT_TRUE(drain(list.backwardEnumerator()).empty());

    // An emptied list works like a new one.
    list.appendObject("x");
    // Prepending after appending works only if emptying the list cleared both ends: "w" must be
    // linked before "x", and "x" must remain last.
    list.prependObject("w");
    EXPECT_EQ(drain(list.backwardEnumerator()), (std::vector<std::string>{"x", "w"}));
}

TEST(VQFDoublyLinkedList, EnumeratorOutlivesRemovalOfItsNode) {
    VQFDoublyLinkedList<std::string> list;
    for (const char* s : {"a", "b", "c"}) {
        list.appendObject(s);
    }
    auto enumerator = list.forwardEnumerator();
    // The enumerator already stands at "a". That node must stay readable and still lead to "b"
    // after the list has dropped it.
    list.removeFirstObject();
    EXPECT_EQ(drain(enumerator), (std::vector<std::string>{"a", "b", "c"}));
}

// Removed nodes are used again for later objects: an enumerator still holding one keeps reading
// what it held, and a removed object goes at once, not when its node is next used.
TEST(VQFDoublyLinkedList, ReusedNodesNeitherShowThroughEnumeratorsNorKeepObjects) {
    // Shared pointers make lifetimes visible: a weak pointer can tell whether the list still holds
    // a removed object.
    VQFDoublyLinkedList<std::shared_ptr<std::string>> list;
    for (const char* s : {"a", "b", "c"}) {
        list.appendObject(std::make_shared<std::string>(s));
    }
    auto backward = list.backwardEnumerator();
    auto forward = list.forwardEnumerator();
    // Both enumerators now stand on removed nodes, "c" and "a". The two insertions that follow
    // must not write "d" or "e" into those nodes while they are held.
    list.removeLastObject();
    list.removeFirstObject();
    list.appendObject(std::make_shared<std::string>("d"));
    list.prependObject(std::make_shared<std::string>("e"));
    auto texts = [](auto enumerator) {
        std::vector<std::string> out;
        while (auto object = enumerator.nextObject()) out.push_back(**object);
        return out;
    };
    // Each walk begins with the removed object it held and then follows the list as it now is:
    // backward reads "c", "b" and the new front "e"; forward reads "a", "b" and the new back "d".
    EXPECT_EQ(texts(std::move(backward)), (std::vector<std::string>{"c", "b", "e"}));
    EXPECT_EQ(texts(std::move(forward)), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(texts(list.forwardEnumerator()), (std::vector<std::string>{"e", "b", "d"}));

    // The temporary returned by lastObject() is gone at the end of this statement, so the list is
    // left holding "d" and the weak pointer adds no share.
    std::weak_ptr<std::string> removed = *list.lastObject();
    list.removeLastObject();
    EXPECT_TRUE(removed.expired());
    for (int round = 0; round < 3; ++round) {
        // Forty objects go in and come out in reverse, three times over, so later rounds can run
        // on nodes that earlier ones released. "e" and "b" lie below them and must be untouched at
        // the end.
        for (int i = 0; i < 40; ++i) list.appendObject(std::make_shared<std::string>(std::to_string(i)));
        for (int i = 39; i >= 0; --i) EXPECT_EQ(**list.takeLastObject(), std::to_string(i));
    }
    EXPECT_EQ(texts(list.forwardEnumerator()), (std::vector<std::string>{"e", "b"}));
}

TEST(VQFDoublyLinkedList, DestroysALongListWithoutDeepRecursion) {
    VQFDoublyLinkedList<int> list;
    // The real check is the destructor at the end of the test: freeing nodes by one nested call
    // per node would need a million stack frames.
    for (int i = 0; i < 1'000'000; ++i) {
        list.appendObject(i);
    }
    EXPECT_EQ(list.count(), 1'000'000u);
}

TEST(VQFQueue, DequeuesInArrivalOrder) {
    VQFQueue<int> queue;
    for (int i : {1, 2, 3}) {
        queue.enqueueObject(i);
    }
    EXPECT_EQ(queue.dequeueObject(), 1);
    EXPECT_EQ(queue.dequeueObject(), 2);
    // Reading the front must not remove it, so the count stays 1 and the next dequeue still
    // returns 3.
    EXPECT_EQ(queue.peek(), 3);
    EXPECT_EQ(queue.count(), 1u);
    EXPECT_EQ(queue.dequeueObject(), 3);
    EXPECT_EQ(queue.dequeueObject(), std::nullopt);
    EXPECT_EQ(queue.peek(), std::nullopt);
    EXPECT_EQ(queue.count(), 0u);
}

TEST(VQFStack, PopsLastPushedFirstAndListsBottomToTop) {
    VQFStack<std::string> stack;
    stack.pushObject("bottom");
    stack.pushObject("middle");
    stack.pushObject("top");
    // Listing the stack leaves it as it was: the pops below still return all three objects.
    EXPECT_EQ(stack.completeStack(), (std::vector<std::string>{"bottom", "middle", "top"}));
    EXPECT_EQ(stack.top(), "top");
    EXPECT_EQ(stack.peek(), "top");
    EXPECT_EQ(stack.popObject(), "top");
    EXPECT_EQ(stack.popObject(), "middle");
    EXPECT_EQ(stack.count(), 1u);
    EXPECT_EQ(stack.popObject(), "bottom");
    EXPECT_EQ(stack.popObject(), std::nullopt);
    EXPECT_EQ(stack.top(), std::nullopt);
    EXPECT_EQ(stack.count(), 0u);
    EXPECT_TRUE(stack.completeStack().empty());
}

TEST(VQFStack, TopInPlaceIsTheStoredObjectAndPopHandsItOverWithoutAShareLeft) {
    VQFStack<std::shared_ptr<std::string>> stack;
    EXPECT_EQ(stack.topInPlace(), nullptr);
    stack.pushObject(std::make_shared<std::string>("bottom"));
    stack.pushObject(std::make_shared<std::string>("top"));
    ASSERT_NE(stack.topInPlace(), nullptr);
    *stack.topInPlace() = std::make_shared<std::string>("changed");
    EXPECT_EQ(stack.topInPlace()->use_count(), 1); // no copy was taken to read it
    auto popped = stack.popObject();
    ASSERT_TRUE(popped && *popped);
    EXPECT_EQ(**popped, "changed");
    // A count of 1 means the stack kept no share of the popped object, so the caller is its sole
    // owner.
    EXPECT_EQ(popped->use_count(), 1);
    EXPECT_EQ(**stack.topInPlace(), "bottom");
    EXPECT_EQ(stack.count(), 1u);
    (void)stack.popObject();
    EXPECT_EQ(stack.topInPlace(), nullptr);
    EXPECT_EQ(stack.popObject(), std::nullopt);
}

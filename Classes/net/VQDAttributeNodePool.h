#pragma once

#include "platform/foundation/Value.h"

#include <array>
#include <cstddef>
#include <vector>

// Map nodes of freed attribute maps, kept with their keys' and values' storage for the maps later
// parses fill: of the root, and of attributes too large to be packed in the parse's blocks. Every
// other map is made when its packed attributes are first read, and its nodes come from the heap.
//
// Elements give their maps back as they are freed, on any thread: each thread collects nodes and
// hands them over once it has freed a whole tree. A parse takes them in batches, so the shared
// store's lock is taken once per batch, never per node. Nodes with values in heap storage are kept
// apart from the others, so that a long value mostly lands where there is room for it.
//
// Like the element blocks, what is kept is given back on a memory warning.
class VQDAttributeNodePool {
public:
    using Node = platform::Dictionary::node_type;

    // Plenty for the few maps parses fill. Kept nodes stay where they were made, among the heap's
    // other blocks: with room for a large tree's worth, the nodes of the maps its readers had made
    // were kept, and cut the heap into pieces that the texts and child lists of every later parse
    // were then fitted into (a parse of ten megabytes took a tenth longer).
    static constexpr std::size_t SpareBytesKept = 1024 * 1024;
    // Names and texts up to this length keep their storage for later maps; longer ones are rare
    // and would hold more than they save.
    static constexpr std::size_t LongestTextKept = 4 * 1024;

    // Takes the map's nodes for later maps, leaving it empty; finishGiving() then hands them over.
    static void give(platform::Dictionary& map);
    // Hands the nodes this thread collected to the shared store.
    static void finishGiving();

    // Nodes for the maps of one parse, on the parse's thread; unused ones go back when it goes.
    class Supply {
    public:
        Supply() = default;
        ~Supply();
        Supply(const Supply&) = delete;
        Supply& operator=(const Supply&) = delete;

        // A node whose key and value are strings with stale contents, for the caller to assign;
        // `longValue` asks for one with heap storage for the value. Inline: a parse takes one per
        // attribute, and nearly always from the nodes at hand.
        Node take(bool longValue) {
            Kind& kind = longValue ? long_ : short_;
            if (kind.count <= PrefetchAhead) return takeSlowly(longValue);
            --kind.count;
            prefetch(kind.nodes[kind.count - PrefetchAhead]);
            return std::move(kind.nodes[kind.count]);
        }
        // Gives back a node taken and not used.
        void putBack(Node node);

    private:
        static constexpr std::size_t Batch = 64;
        // Kept nodes are cold, and filling one waited for its memory: they are fetched a few
        // nodes before they are taken, without reading them.
        static constexpr std::size_t PrefetchAhead = 4;
        static void prefetch(Node& node) {
            __builtin_prefetch(&node.key(), 1);
            __builtin_prefetch(&node.mapped(), 1);
        }
        // Nodes at hand, in the parse's own memory: a vector freed at the end of each parse
        // would hand the top of the heap back to the system for the next parse to fault in.
        struct Kind {
            std::array<Node, Batch> nodes;
            std::array<std::size_t, Batch> bytes; // each node's, as the store counted it
            std::size_t count = 0;
            bool storeEmpty = false; // the store had none at the last try
        };
        bool refill(Kind& kind, bool longValues);
        Node takeSlowly(bool longValue);

        Kind short_, long_;
        platform::Dictionary scratch_; // where a node is made when the pool has none
    };

    // Bytes kept for later parses.
    static std::size_t spareBytes();
    // Frees what is kept.
    static void giveBackSpares();
};

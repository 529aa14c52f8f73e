#include "Classes/net/VQDAttributeNodePool.h"

#include <atomic>
#include <mutex>
#include <string>

namespace {

using Node = VQDAttributeNodePool::Node;

// A string's room without heap storage.
const std::size_t kInlineRoom = std::string().capacity();

// Room left below which the store counts as full, and freed maps are no longer taken apart.
constexpr std::size_t kFullMargin = 64 * 1024;

std::size_t heapBytes(const std::string& text) { return text.capacity() > kInlineRoom ? text.capacity() + 1 : 0; }

// A node's heap memory: the tree links besides the entry, and its texts' storage.
std::size_t bytesOf(const Node& node) {
    constexpr std::size_t kLinks = 4 * sizeof(void*);
    return kLinks + sizeof(platform::Dictionary::value_type) + heapBytes(node.key()) + heapBytes(node.mapped().string());
}

// A node with its size, counted while the node is at hand: a parse taking nodes then need not
// read them until it fills them.
struct Kept {
    Node node;
    std::size_t bytes;
};

struct Nodes {
    std::vector<Kept> shortValues, longValues;
    std::size_t bytes = 0;
    std::vector<Kept>& of(bool longValue) { return longValue ? longValues : shortValues; }
    std::size_t size() const { return shortValues.size() + longValues.size(); }
};

// What later parses take.
struct Store {
    std::mutex mutex;
    Nodes nodes;
    std::atomic<bool> full{false}; // read without the lock: a stale answer keeps or frees a map more
};

Store& store() {
    static auto* kept = new Store; // never destroyed: elements may be freed during exit
    return *kept;
}

// What this thread freed since it last handed over. Elements freed after the thread's own
// objects are gone (during its exit) free their maps as before.
thread_local bool threadCollecting = true;
struct Collected : Nodes {
    ~Collected() { threadCollecting = false; }
};
thread_local Collected collected;

bool hasLongValue(const Node& node) {
    const platform::Value& value = node.mapped();
    return value.isString() && value.string().capacity() > kInlineRoom;
}

bool worthKeeping(const Node& node) {
    const platform::Value& value = node.mapped();
    return value.isString() && value.string().capacity() <= VQDAttributeNodePool::LongestTextKept &&
           node.key().capacity() <= VQDAttributeNodePool::LongestTextKept;
}

// Moves nodes onto the store, up to what it keeps; the rest are freed. Every vector keeps its room,
// so handing over allocates nothing once the pool has grown.
void handOver(Nodes& from) {
    if (from.size() == 0) return;
    Store& kept = store();
    std::lock_guard lock(kept.mutex);
    for (bool longValues : {false, true}) {
        std::vector<Kept>& source = from.of(longValues);
        std::vector<Kept>& target = kept.nodes.of(longValues);
        for (Kept& node : source) {
            if (kept.nodes.bytes + node.bytes > VQDAttributeNodePool::SpareBytesKept) break;
            kept.nodes.bytes += node.bytes;
            target.push_back(std::move(node));
        }
        source.clear();
    }
    from.bytes = 0;
    kept.full.store(kept.nodes.bytes + kFullMargin > VQDAttributeNodePool::SpareBytesKept, std::memory_order_relaxed);
}

} // namespace

void VQDAttributeNodePool::give(platform::Dictionary& map) {
    if (!threadCollecting || collected.bytes >= SpareBytesKept || store().full.load(std::memory_order_relaxed)) return;
    while (!map.empty()) {
        Node node = map.extract(map.begin());
        if (!worthKeeping(node)) continue;
        const std::size_t bytes = bytesOf(node);
        collected.bytes += bytes;
        collected.of(hasLongValue(node)).push_back({std::move(node), bytes});
    }
}

void VQDAttributeNodePool::finishGiving() {
    if (!threadCollecting) return;
    handOver(collected);
}

VQDAttributeNodePool::Supply::~Supply() {
    Store& kept = store();
    std::lock_guard lock(kept.mutex);
    for (bool longValues : {false, true}) {
        Kind& kind = longValues ? long_ : short_;
        for (std::size_t i = 0; i < kind.count; ++i) {
            kept.nodes.bytes += kind.bytes[i];
            kept.nodes.of(longValues).push_back({std::move(kind.nodes[i]), kind.bytes[i]});
        }
    }
}

bool VQDAttributeNodePool::Supply::refill(Kind& kind, bool longValues) {
    if (kind.storeEmpty) return false;
    Store& kept = store();
    std::lock_guard lock(kept.mutex);
    std::vector<Kept>& source = kept.nodes.of(longValues);
    const std::size_t moving = std::min(Batch, source.size());
    for (std::size_t i = 0; i < moving; ++i) {
        Kept& node = source.back();
        kept.nodes.bytes -= node.bytes;
        kind.bytes[i] = node.bytes;
        kind.nodes[i] = std::move(node.node);
        source.pop_back();
    }
    for (std::size_t i = moving > PrefetchAhead ? moving - PrefetchAhead : 0; i < moving; ++i) prefetch(kind.nodes[i]);
    kind.count = moving;
    kept.full.store(false, std::memory_order_relaxed);
    kind.storeEmpty = moving == 0;
    return moving > 0;
}

VQDAttributeNodePool::Node VQDAttributeNodePool::Supply::takeSlowly(bool longValue) {
    Kind& wanted = longValue ? long_ : short_;
    Kind& other = longValue ? short_ : long_;
    for (Kind* kind : {&wanted, &other}) {
        if (kind->count == 0 && !refill(*kind, kind == &long_)) continue;
        --kind->count;
        if (kind->count >= PrefetchAhead) prefetch(kind->nodes[kind->count - PrefetchAhead]);
        return std::move(kind->nodes[kind->count]);
    }
    scratch_.emplace_hint(scratch_.end(), std::string(), std::string());
    return scratch_.extract(scratch_.begin());
}

void VQDAttributeNodePool::Supply::putBack(Node node) {
    Kind& kind = hasLongValue(node) ? long_ : short_;
    if (kind.count == Batch) return; // freed
    kind.bytes[kind.count] = bytesOf(node);
    kind.nodes[kind.count++] = std::move(node);
}

std::size_t VQDAttributeNodePool::spareBytes() {
    Store& kept = store();
    std::lock_guard lock(kept.mutex);
    return kept.nodes.bytes;
}

void VQDAttributeNodePool::giveBackSpares() {
    Nodes freed;
    {
        Store& kept = store();
        std::lock_guard lock(kept.mutex);
        std::swap(freed, kept.nodes);
        kept.full.store(false, std::memory_order_relaxed);
    }
}

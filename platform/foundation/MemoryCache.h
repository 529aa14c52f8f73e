#pragma once

#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace platform {

// A thread-safe key-object cache that gives way under its limits: when the count or the total
// cost passes a limit (0 means none), the least recently used entries leave first. Objects are
// copied in and out, so shared_ptr objects stay alive for whoever still holds them.
template <typename Key, typename Object, typename Hash = std::hash<Key>>
class MemoryCache {
public:
    explicit MemoryCache(std::string name = {}) : name_(std::move(name)) {}
    MemoryCache(const MemoryCache&) = delete;
    MemoryCache& operator=(const MemoryCache&) = delete;

    std::string name() const {
        std::lock_guard lock(mutex_);
        return name_;
    }
    void setName(std::string name) {
        std::lock_guard lock(mutex_);
        name_ = std::move(name);
    }

    std::size_t countLimit() const {
        std::lock_guard lock(mutex_);
        return countLimit_;
    }
    void setCountLimit(std::size_t limit) {
        std::lock_guard lock(mutex_);
        countLimit_ = limit;
        evict();
    }
    std::size_t totalCostLimit() const {
        std::lock_guard lock(mutex_);
        return costLimit_;
    }
    void setTotalCostLimit(std::size_t limit) {
        std::lock_guard lock(mutex_);
        costLimit_ = limit;
        evict();
    }

    // A hit makes the entry the most recently used.
    std::optional<Object> objectForKey(const Key& key) {
        std::lock_guard lock(mutex_);
        auto found = index_.find(key);
        if (found == index_.end()) return std::nullopt;
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->object;
    }

    // Replaces any entry under the key. An object costlier than the whole limit is not kept.
    void setObject(const Key& key, Object object, std::size_t cost = 0) {
        std::lock_guard lock(mutex_);
        // A replaced entry keeps its node, so refreshing a key allocates nothing.
        if (auto found = index_.find(key); found != index_.end()) {
            Entry& entry = *found->second;
            totalCost_ = totalCost_ - entry.cost + cost;
            entry.object = std::move(object);
            entry.cost = cost;
            entries_.splice(entries_.begin(), entries_, found->second);
        } else {
            entries_.push_front(Entry{key, std::move(object), cost});
            index_.emplace(key, entries_.begin());
            totalCost_ += cost;
        }
        evict();
    }

    void removeObjectForKey(const Key& key) {
        std::lock_guard lock(mutex_);
        removeLocked(key);
    }

    // Also what memory pressure does.
    void removeAllObjects() {
        std::lock_guard lock(mutex_);
        index_.clear();
        entries_.clear();
        totalCost_ = 0;
    }

    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }
    std::size_t totalCost() const {
        std::lock_guard lock(mutex_);
        return totalCost_;
    }

private:
    struct Entry {
        Key key;
        Object object;
        std::size_t cost;
    };
    using Iterator = typename std::list<Entry>::iterator;

    void removeLocked(const Key& key) {
        auto found = index_.find(key);
        if (found == index_.end()) return;
        totalCost_ -= found->second->cost;
        entries_.erase(found->second);
        index_.erase(found);
    }

    void evict() {
        while (!entries_.empty() && ((countLimit_ && entries_.size() > countLimit_) || (costLimit_ && totalCost_ > costLimit_))) {
            removeLocked(entries_.back().key);
        }
    }

    mutable std::mutex mutex_;
    std::string name_;
    std::size_t countLimit_ = 0;
    std::size_t costLimit_ = 0;
    std::size_t totalCost_ = 0;
    std::list<Entry> entries_; // most recently used first
    std::unordered_map<Key, Iterator, Hash> index_;
};

} // namespace platform

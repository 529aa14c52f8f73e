#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// A many-to-many map that answers in both directions. A pair (source, destination) is in the
// source's forward set exactly when it is in the destination's reverse set; a key whose set
// empties is dropped. Keys are compared by value and stored as copies.
template <typename Source, typename Destination>
class VQFBidirectionalMap {
public:
    using ForwardDict = std::map<Source, std::set<Destination>>;
    using ReverseDict = std::map<Destination, std::set<Source>>;

    void addForwardMappingOfSourceObject(const Source& source, const Destination& destination) {
        addMappingFrom(source, destination, forwardDict_);
        addMappingFrom(destination, source, reverseDict_);
    }

    void addReverseMappingOfDestinationObject(const Destination& destination, const Source& source) {
        addForwardMappingOfSourceObject(source, destination);
    }

    void removeForwardMappingOfSourceObject(const Source& source, const Destination& destination) {
        removeMappingFrom(source, destination, forwardDict_);
        removeMappingFrom(destination, source, reverseDict_);
    }

    void removeReverseMappingOfDestinationObject(const Destination& destination, const Source& source) {
        removeForwardMappingOfSourceObject(source, destination);
    }

    void removeAllForwardMappingsOfObject(const Source& source) {
        if (auto it = forwardDict_.find(source); it != forwardDict_.end()) {
            for (const Destination& destination : it->second) {
                removeMappingFrom(destination, source, reverseDict_);
            }
            forwardDict_.erase(it);
        }
    }

    void removeAllReverseMappingsOfObject(const Destination& destination) {
        if (auto it = reverseDict_.find(destination); it != reverseDict_.end()) {
            for (const Source& source : it->second) {
                removeMappingFrom(source, destination, forwardDict_);
            }
            reverseDict_.erase(it);
        }
    }

    std::set<Destination> destinationObjectsForSourceObject(const Source& source) const {
        auto it = forwardDict_.find(source);
        return it == forwardDict_.end() ? std::set<Destination>() : it->second;
    }

    std::set<Source> sourceObjectsForDestinationObject(const Destination& destination) const {
        auto it = reverseDict_.find(destination);
        return it == reverseDict_.end() ? std::set<Source>() : it->second;
    }

    std::vector<Source> allSourceObjects() const { return keys(forwardDict_); }
    std::vector<Destination> allDestinationObjects() const { return keys(reverseDict_); }

    bool containsSourceObject(const Source& source) const { return forwardDict_.contains(source); }
    bool containsDestinationObject(const Destination& destination) const { return reverseDict_.contains(destination); }

    std::size_t sourceCount() const { return forwardDict_.size(); }
    std::size_t destinationCount() const { return reverseDict_.size(); }

    void removeAllObjects() {
        forwardDict_.clear();
        reverseDict_.clear();
    }

    const ForwardDict& forwardDict() const { return forwardDict_; }
    const ReverseDict& reverseDict() const { return reverseDict_; }
    // Replace one direction wholesale; keeping the two in step is then the caller's business.
    void setForwardDict(ForwardDict dict) { forwardDict_ = std::move(dict); }
    void setReverseDict(ReverseDict dict) { reverseDict_ = std::move(dict); }

    // Needs operator<< for both key types.
    std::string description() const {
        std::ostringstream out;
        out << "<VQFBidirectionalMap: " << static_cast<const void*>(this) << ">"
            << "\rBidirMap: Forward dict: " << describe(forwardDict_) << "\r"
            << "BidirMap: Reverse dict: " << describe(reverseDict_) << "\r";
        return out.str();
    }

    // One direction at a time, on either map.
    template <typename K, typename V>
    static void addMappingFrom(const K& key, const V& value, std::map<K, std::set<V>>& dict) {
        dict[key].insert(value);
    }

    template <typename K, typename V>
    static void removeMappingFrom(const K& key, const V& value, std::map<K, std::set<V>>& dict) {
        if (auto it = dict.find(key); it != dict.end()) {
            it->second.erase(value);
            if (it->second.empty()) {
                dict.erase(it);
            }
        }
    }

    template <typename K, typename V>
    static void removeAllMappingsFrom(const K& key, std::map<K, std::set<V>>& dict) {
        dict.erase(key);
    }

private:
    template <typename K, typename V>
    static std::vector<K> keys(const std::map<K, V>& dict) {
        std::vector<K> result;
        result.reserve(dict.size());
        for (const auto& entry : dict) {
            result.push_back(entry.first);
        }
        return result;
    }

    template <typename K, typename V>
    static std::string describe(const std::map<K, std::set<V>>& dict) {
        std::ostringstream out;
        out << "{";
        for (const auto& [key, values] : dict) {
            out << "\n    " << key << " = (";
            const char* separator = "";
            for (const V& value : values) {
                out << separator << value;
                separator = ", ";
            }
            out << ");";
        }
        out << (dict.empty() ? "}" : "\n}");
        return out.str();
    }

    ForwardDict forwardDict_;
    ReverseDict reverseDict_;
};

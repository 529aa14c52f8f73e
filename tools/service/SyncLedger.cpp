/*
 * Keeps a set of records as an append-only log and derives states and differences by replaying it.
 * apply() adds entries under a new revision, heldAt() reduces the log to what was held at a given
 * revision, and checksum() and changesBetween() build on that. All of them rely on entries
 * standing in revision order, which apply() keeps by appending and parse() checks on loading.
 * serialized() and parse() carry the log to XML text and back.
 */
#include "tools/service/SyncLedger.h"

#include "tools/service/ServiceRouter.h"
#include "tools/service/ServiceXml.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace service {

std::optional<long> SyncLedger::decimal(const std::string& text) {
    // Empty text and stray characters are turned away before std::stol, which would throw on the
    // one and stop early at the other. Fifteen digits fit a 64-bit long.
    if (text.empty() || text.size() > 15 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stol(text);
}

std::int64_t SyncLedger::checksumOf(const std::string& id) {
    std::int64_t sum = 0;
    for (char c : id) {
        // char may be signed, so the cast is needed for bytes above 0x7f to be seen as such. "ab"
        // sums to 97 + 98 = 195, while a single non-ASCII byte makes the whole ID count 0.
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x7f) return 0;
        sum += byte;
    }
    return sum;
}

// Later entries overwrite earlier ones, so the last entry up to the revision decides whether an ID
// is held. The result is sorted by ID and points into entries_, so it must not be used after the
// log has grown.
std::vector<const SyncLedger::Entry*> SyncLedger::heldAt(long revision) const {
    std::map<std::string, const Entry*> last;
    for (const Entry& entry : entries_) {
        if (entry.revision > revision) break;
        last[entry.id] = &entry;
    }
    std::vector<const Entry*> held;
    for (const auto& [id, entry] : last)
        if (entry->held) held.push_back(entry);
    return held;
}

std::int64_t SyncLedger::checksum(long revision) const {
    std::int64_t sum = 0;
    for (const Entry* entry : heldAt(revision)) sum += checksumOf(entry->id);
    return sum;
}

// Say the log adds a (1), adds b (2), removes a (3) and updates b (4). From 1 to 4, a was held
// before and its last entry is a removal, giving "remove"; b was not held, so its update is sent
// as "add". An ID both added and removed within the range yields nothing.
std::vector<SyncLedger::Action> SyncLedger::changesBetween(long from, long to) const {
    std::set<std::string> before;
    for (const Entry* entry : heldAt(from)) before.insert(entry->id);
    // The last entry of each ID touched in between, in log order.
    std::map<std::string, std::size_t> lastTouch;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (entry.revision > to) break;
        if (entry.revision > from) lastTouch[entry.id] = i;
    }
    std::vector<std::size_t> order;
    for (const auto& [id, index] : lastTouch) order.push_back(index);
    std::sort(order.begin(), order.end());
    std::vector<Action> changes;
    for (std::size_t index : order) {
        const Entry& entry = entries_[index];
        const bool wasHeld = before.count(entry.id) > 0;
        if (entry.held)
            changes.push_back({wasHeld ? "update" : "add", entry.id, entry.content});
        else if (wasHeld)
            changes.push_back({"remove", entry.id, {}});
    }
    return changes;
}

std::int64_t SyncLedger::apply(const std::vector<Action>& batch) {
    std::map<std::string, bool> held;
    // Finished before the first push_back below, which may move the entries these pointers refer
    // to.
    for (const Entry* entry : heldAt(revision_)) held[entry->id] = true;
    const long next = revision_ + 1;
    std::int64_t delta = 0;
    for (const Action& action : batch) {
        if (action.id.empty()) continue;
        // Reads the state as left by earlier actions of this batch, so adding the same new ID
        // twice moves the checksum once, and adding then removing it comes to 0.
        const bool isHeld = held[action.id];
        if (action.type == "add" || action.type == "update") {
            if (!isHeld) delta += checksumOf(action.id);
            held[action.id] = true;
            entries_.push_back({next, action.id, true, action.content});
        } else if (action.type == "remove" && isHeld) {
            delta -= checksumOf(action.id);
            held[action.id] = false;
            entries_.push_back({next, action.id, false, {}});
        }
    }
    // Moves on even when the batch changed nothing, so the revision can be higher than that of the
    // last entry.
    revision_ = next;
    return delta;
}

std::string SyncLedger::serialized() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ledger revision=\"" + std::to_string(revision_) + "\">\n";
    for (const Entry& entry : entries_) {
        // The content is XML text itself and is escaped here to be stored as plain text; parse()
        // gets the original markup back by reading the node's text.
        out += "<entry revision=\"" + std::to_string(entry.revision) + "\" id=\"" + escapeAttribute(entry.id) + "\" held=\"" +
               (entry.held ? "1" : "0") + "\">" + escapeAttribute(entry.content) + "</entry>\n";
    }
    return out + "</ledger>\n";
}

std::optional<SyncLedger> SyncLedger::parse(const std::string& text) {
    XmlDocument document = parseXml(text);
    xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    if (!root || xmlStrcmp(root->name, reinterpret_cast<const xmlChar*>("ledger")) != 0) return std::nullopt;
    SyncLedger ledger;
    const auto revision = decimal(xmlAttribute(root, "revision"));
    if (!revision) return std::nullopt;
    ledger.revision_ = *revision;
    long previous = 0;
    for (xmlNode* child = root->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        const auto entryRevision = decimal(xmlAttribute(child, "revision"));
        const std::string id = xmlAttribute(child, "id");
        // Entries stand in revision order, none past the ledger's own: anything else is damage.
        if (!entryRevision || *entryRevision < previous || *entryRevision > ledger.revision_ || id.empty()) return std::nullopt;
        previous = *entryRevision;
        // libxml2 hands back an allocated copy that the caller must free; Entry copies it into its
        // own string first.
        xmlChar* content = xmlNodeGetContent(child);
        Entry entry{*entryRevision, id, xmlAttribute(child, "held") == "1",
                    content ? reinterpret_cast<const char*>(content) : ""};
        xmlFree(content);
        ledger.entries_.push_back(std::move(entry));
    }
    return ledger;
}

} // namespace service

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace service {

// One user's synced records of one interface (searches or bookmarks), as the server keeps them:
// a log of what each pushed batch changed. A batch makes one revision; a client's token names
// the revision it has taken in, and the changes since are the log's net effect from there.
class SyncLedger {
public:
    // A change as a client pushes it or is sent it: "add", "update" or "remove", the sync ID and,
    // for the first two, the record's "content" element as XML text.
    struct Action {
        std::string type;
        std::string id;
        std::string content;
    };

    long revision() const { return revision_; }
    // The checksum of the set of sync IDs held at a revision (at most the current one).
    std::int64_t checksum(long revision) const;
    // The sum of a sync ID's bytes; an ID with a byte outside ASCII counts 0.
    static std::int64_t checksumOf(const std::string& id);
    // Digits only, at most 15 of them; nothing for any other text.
    static std::optional<long> decimal(const std::string& text);

    // The net changes from one revision to a later one, in the order of their last change: an ID
    // that is held at `to` only is an add, at both an update, at `from` only a remove.
    std::vector<Action> changesBetween(long from, long to) const;

    // Applies a batch as the next revision and answers how much it moved the checksum. An add of
    // a held ID replaces its content, an update of a missing one adds it, a remove of a missing
    // one does nothing; anything but the three types is ignored.
    std::int64_t apply(const std::vector<Action>& batch);

    // The ledger as XML text, and back; nothing when the text is not a ledger.
    std::string serialized() const;
    static std::optional<SyncLedger> parse(const std::string& text);

private:
    struct Entry {
        long revision = 0;
        std::string id;
        bool held = false;
        std::string content;
    };
    // The IDs held at a revision with their content.
    std::vector<const Entry*> heldAt(long revision) const;

    std::vector<Entry> entries_;
    long revision_ = 0;
};

} // namespace service

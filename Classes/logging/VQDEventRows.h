#pragma once

#include "platform/data/PersistentStore.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/SequenceChecker.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Logged events waiting for their context's next save, written there as plain rows in bulk:
// an event and its parameters as objects cost many times the rows themselves when thousands
// are logged. The rows go into the save's own transaction, so they are kept exactly when the
// session and log counters that count them are.
//
// The parameters' texts are copied into large shared blocks, not a list and strings per event:
// thousands of events wait here, and their memory is most of what waiting costs. Used on the
// store's queue only.
class VQDEventRows {
public:
    struct Event {
        std::string name, group, level;
        platform::Date date;
        std::int32_t index = 0;
        std::int32_t sessionID = 0;
        std::int64_t sessionKey = 0; // the session's row
    };

    // The row numbers new rows start above. Rows deleted in bulk may still have objects in the
    // context; a new row taking such a number would read as that object, so numbers are never
    // handed out twice while the context lives.
    struct KeyFloor {
        std::int64_t events = 0, parameters = 0;
        // Raised to the largest rows stored before rows are deleted in bulk.
        [[nodiscard]] platform::Status raise(platform::PersistentStore& store, const platform::EntityDescription& eventEntity,
                                             const platform::EntityDescription& parameterEntity);
    };

    explicit VQDEventRows(std::shared_ptr<KeyFloor> floor) : floor_(std::move(floor)) {}
    VQDEventRows(const VQDEventRows&) = delete;
    VQDEventRows& operator=(const VQDEventRows&) = delete;

    // A parameter as handed in: its key and text, copied by `add`.
    using Text = std::pair<std::string_view, std::string_view>;

    // The event with its parameters in the order they are to be stored.
    void add(Event event, std::span<const Text> parameters);
    std::size_t count() const { return events_.size(); }

    // Inside the save's transaction; each event's row follows the largest one stored.
    [[nodiscard]] platform::Status write(platform::PersistentStore& store, const platform::EntityDescription& eventEntity,
                                         const platform::EntityDescription& parameterEntity) const;

private:
    struct Parameter {
        std::string_view text; // in textBlocks_
        std::uint32_t key;     // its index in keys_
        std::uint32_t event;   // its index in events_
    };
    static constexpr std::size_t TextBlockSize = 64 * 1024;
    // Parameters are kept in chunks of this many: a list of them all would be copied, and its
    // memory touched afresh, each time it grew.
    static constexpr std::size_t ParametersPerChunk = 4096;

    // A lasting copy of the text in the blocks.
    std::string_view keep(std::string_view text);

    std::shared_ptr<KeyFloor> floor_;
    std::vector<Event> events_;
    std::vector<std::unique_ptr<Parameter[]>> parameterChunks_;
    std::size_t parameterCount_ = 0;
    std::vector<std::string_view> keys_; // in textBlocks_
    std::vector<std::unique_ptr<char[]>> textBlocks_;
    char* textNext_ = nullptr;
    std::size_t textLeft_ = 0;
    // The previous event's keys by position: events of one kind repeat them, and they are kept once.
    std::vector<std::uint32_t> lastKeys_;
    platform::SequenceChecker sequence_; // the store's queue
};

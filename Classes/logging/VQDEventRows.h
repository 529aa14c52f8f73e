#pragma once

#include "platform/data/PersistentStore.h"
#include "platform/foundation/Date.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Logged events waiting for their context's next save, written there as plain rows in bulk:
// an event and its parameters as objects cost many times the rows themselves when thousands
// are logged. The rows go into the save's own transaction, so they are kept exactly when the
// session and log counters that count them are.
class VQDEventRows {
public:
    struct Event {
        std::string name, group, level;
        platform::Date date;
        std::int32_t index = 0;
        std::int32_t sessionID = 0;
        std::int64_t sessionKey = 0; // the session's row
        std::vector<std::pair<std::string, std::string>> parameters;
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
    void add(Event event) { events_.push_back(std::move(event)); }
    std::size_t count() const { return events_.size(); }

    // Inside the save's transaction; each event's row follows the largest one stored.
    [[nodiscard]] platform::Status write(platform::PersistentStore& store, const platform::EntityDescription& eventEntity,
                                         const platform::EntityDescription& parameterEntity) const;

private:
    std::shared_ptr<KeyFloor> floor_;
    std::vector<Event> events_;
};

#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class PeravoQuery;

// The content of the feed history card: how many days back and how many searches it lists, and
// the searches its controller found.
class VQFFeedHistoryCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFFeedHistoryCardContentDataSource";
    using Queries = std::vector<std::shared_ptr<PeravoQuery>>;

    void initWithXMLAttributes(const platform::Dictionary& attributes) override;

    // Days; 0 without "history_length".
    std::int64_t historyLength() const { return historyLength_; }
    // 0 without "num_of_items".
    std::int64_t maximumItems() const { return maximumItems_; }
    const std::optional<Queries>& queries() const { return queries_; }
    void setQueries(std::optional<Queries> queries) { queries_ = std::move(queries); }

    std::string className() const override { return kClassName; }

private:
    std::int64_t historyLength_ = 0;
    std::int64_t maximumItems_ = 0;
    std::optional<Queries> queries_;
};

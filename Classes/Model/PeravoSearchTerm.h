#pragma once

#include "Classes/Model/PeravoItem.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PeravoItemList;

// A text search as the history shows it: the search text and the display texts of up to four of
// its top results.
class PeravoSearchTerm : public PeravoItem {
public:
    static constexpr const char* kClassName = "PeravoSearchTerm";

    static std::shared_ptr<PeravoSearchTerm> initWithAttributes(const platform::Dictionary& attributes);
    static std::shared_ptr<PeravoSearchTerm> initWithText(std::optional<std::string> text,
                                                          std::vector<std::string> topResultsStrings);
    static std::shared_ptr<PeravoSearchTerm> initWithTextSearchItemList(const PeravoItemList& list);
    // The last "search_term" query value of a URL, decoded; none when absent or not a URL.
    static std::optional<std::string> searchTermFromURLString(const std::optional<std::string>& urlString);

    std::uint64_t itemType() const override { return PeravoDataTypeSearchTerm; }
    const std::optional<std::string>& text() const { return text_; }
    const std::vector<std::string>& topResultStrings() const { return topResultStrings_; }
    std::string description() const;

    std::string className() const override { return kClassName; }
    std::vector<std::string> classHierarchy() const override { return {kClassName, PeravoItem::kClassName, "NSObject"}; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::optional<std::string> text_;
    std::vector<std::string> topResultStrings_;
};

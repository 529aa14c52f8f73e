/*
 * Builds the record of a text search from attributes, from texts the caller already has, or from a
 * result list. For a list, the display texts come from its top items and the search text is
 * recovered from the "search_term" query value of the list's URL. Text and top results are
 * archived under two keys that encodeWithCoder and initWithCoder share.
 */
#include "Classes/Model/PeravoSearchTerm.h"

#include "Classes/Model/PeravoAttributes.h"
#include "Classes/Model/PeravoItemList.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "library/VQFoundation/VQFURLBuilder.h"
#include "platform/foundation/ArchivableRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cstdio>

namespace {
const bool kPeravoSearchTermRegistered =
    platform::ArchivableRegistry::registerClass<PeravoSearchTerm>(PeravoSearchTerm::kClassName);
}

std::shared_ptr<PeravoSearchTerm> PeravoSearchTerm::initWithAttributes(const platform::Dictionary& attributes) {
    auto term = std::make_shared<PeravoSearchTerm>();
    auto text = attributeText(attributes, "text");
    // Text of nothing but whitespace becomes none here; initWithText stores what it is given
    // unchanged.
    term->text_ = text ? vqf_stringByTrimmingWhitespaceOrNilIfEmpty(*text) : std::nullopt;
    return term;
}

std::shared_ptr<PeravoSearchTerm> PeravoSearchTerm::initWithText(std::optional<std::string> text,
                                                                 std::vector<std::string> topResultsStrings) {
    auto term = std::make_shared<PeravoSearchTerm>();
    term->text_ = std::move(text);
    term->topResultStrings_ = std::move(topResultsStrings);
    return term;
}

std::shared_ptr<PeravoSearchTerm> PeravoSearchTerm::initWithTextSearchItemList(const PeravoItemList& list) {
    auto term = std::make_shared<PeravoSearchTerm>();
    list.enumerateTopItemsUsingBlock([&](const std::string& text, const std::string&, std::uint64_t index, bool& stop) {
        if (text.empty()) return;
        term->topResultStrings_.push_back(text);
        // Positions count every offered item, empty ones included: the fourth ends the list.
        if (index == 3) stop = true;
    });
    // A list without a usable URL or search term yields an empty string, so text_ always has a
    // value on this route.
    term->text_ = searchTermFromURLString(list.firstBaseURLStringAvailable()).value_or("");
    return term;
}

std::optional<std::string> PeravoSearchTerm::searchTermFromURLString(const std::optional<std::string>& urlString) {
    if (!urlString) return std::nullopt;
    VQFURLBuilder builder(urlString);
    if (!builder.URL()) return std::nullopt;
    auto values = builder.queryValuesForKey(std::string("search_term"));
    if (!values || values->empty()) return std::nullopt;
    // With "?search_term=a&search_term=b" the result is "b".
    return values->back();
}

std::string PeravoSearchTerm::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    std::string tops = "(";
    // The separator goes before each entry but the first: two entries give "(a, b)", none gives
    // "()".
    for (std::size_t i = 0; i < topResultStrings_.size(); ++i) tops += (i ? ", " : "") + topResultStrings_[i];
    return std::string("[PeravoSearchTerm ") + address + "]\n" + "\u2022 text: " + text_.value_or("(null)") + "\n" +
           "\u2022 topResultsStrings: " + tops + ")\n";
}

void PeravoSearchTerm::encodeWithCoder(platform::KeyedArchiver& coder) const {
    coder.encodeString(text_, "text");
    coder.encodeValue(platform::Value(platform::Array(topResultStrings_.begin(), topResultStrings_.end())), "topResultsStrings");
}

void PeravoSearchTerm::initWithCoder(platform::KeyedUnarchiver& coder) {
    text_ = coder.decodeString("text");
    platform::Value tops = coder.decodeValue("topResultsStrings");
    // An entry that is not an array leaves the top results as they are. Elements that are not
    // strings are dropped, and the rest are appended, which relies on the object being newly made.
    if (!tops.isArray()) return;
    for (const auto& top : tops.array())
        if (top.isString()) topResultStrings_.push_back(top.string());
}

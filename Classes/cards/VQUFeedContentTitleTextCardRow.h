/*
 * Declares a footer row that differs from its base in text attributes and set-up. The protected
 * overrides return the same shared objects as the static functions, so code without a row can use
 * the very attributes that the row has.
 */
#pragma once

#include "Classes/cards/VQUTitleSubtitleCardRow.h"

#include <string>

// The one-line content title and text under a feed card: the footer of the feed cards.
class VQUFeedContentTitleTextCardRow : public VQUTitleSubtitleCardRow {
public:
    static constexpr const char* kClassName = "VQUFeedContentTitleTextCardRow";
    static AttributesPtr classTitleAttributes();
    static AttributesPtr classSubtitleAttributes();

    using VQUTitleSubtitleCardRow::VQUTitleSubtitleCardRow;
    std::string className() const override { return kClassName; }

    // No text empties the label rather than leaving the former text in it.
    void setContentTitle(const std::optional<std::string>& text);
    void setContentText(const std::optional<std::string>& text);
    void prepareForReuse() override;

protected:
    void setUp() override;
    AttributesPtr defaultTitleAttributes() const override { return classTitleAttributes(); }
    AttributesPtr defaultSubtitleAttributes() const override { return classSubtitleAttributes(); }
};

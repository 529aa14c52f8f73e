#pragma once

#include "Classes/cardkinds/pages/LyricLineConfiguration.h"
#include "Classes/cardkinds/pages/VQUHightlightedTextTextView.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

// One lyric line of a lyrics view, in the style of its row: the sung line on its highlight, the
// other synchronised lines, or a line without timing. Main thread only.
class VQUVersefallTableViewCell : public platform::TableViewCell {
public:
    explicit VQUVersefallTableViewCell(std::string reuseIdentifier);
    std::string className() const override { return "VQUVersefallTableViewCell"; }

    // Landscape (any orientation but 0) takes the landscape fonts and centres the text.
    void configure(const LyricLineConfiguration& configuration, VQULyricTextType type, std::optional<std::string> text,
                   long orientation);

    const std::shared_ptr<VQUHightlightedTextTextView>& textView() const { return textView_; }
    VQULyricTextType lyricTextType() const { return lyricTextType_; }
    long orientation() const { return orientation_; }
    const std::optional<std::string>& lyricText() const { return lyricText_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<VQUHightlightedTextTextView> textView_;
    VQULyricTextType lyricTextType_ = VQULyricTextTypeStatic;
    LyricLineConfiguration lyricLineConfiguration_;
    long orientation_ = 0;
    std::optional<std::string> lyricText_;
};

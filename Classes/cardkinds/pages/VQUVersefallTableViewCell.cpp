/*
 * Draws one lyric line in a text view that fills the cell, with configure turning a line type and
 * orientation into its text, colours, font and alignment.
 */
#include "Classes/cardkinds/pages/VQUVersefallTableViewCell.h"

VQUVersefallTableViewCell::VQUVersefallTableViewCell(std::string reuseIdentifier)
    : TableViewCell(platform::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      textView_(std::make_shared<VQUHightlightedTextTextView>()) {
    textView_->setBackgroundColor(platform::Color::clearColor());
    // The text view takes no touches itself, and the clear backgrounds let what lies behind the
    // cell show through.
    textView_->setUserInteractionEnabled(false);
    setBackgroundColor(platform::Color::clearColor());
    contentView()->addSubview(textView_);
}

void VQUVersefallTableViewCell::configure(const LyricLineConfiguration& configuration, VQULyricTextType type,
                                          std::optional<std::string> text, long orientation) {
    lyricTextType_ = type;
    lyricLineConfiguration_ = configuration;
    orientation_ = orientation;
    lyricText_ = std::move(text);
    const double padding = configuration.versefallTextHighlightPadding;
    // One padding serves both the highlight and the insets: a value of 3 gives 3 on all four
    // sides. Text and style are set anew on each call, so a reused cell keeps nothing from its
    // earlier line.
    textView_->setTextPadding(padding);
    textView_->setTextContainerInset({padding, padding, padding, padding});
    textView_->setTextAlignment(orientation != 0 ? platform::TextAlignment::Center : configuration.lyricsTextAlignment);
    // Missing text shows as an empty line, while lyricText_ still records that there was none.
    textView_->setText(lyricText_.value_or(""));
    textView_->setTextColor(configuration.textColorFor(type));
    textView_->setHighlightColor(configuration.highlightColorFor(type));
    textView_->setFont(configuration.fontFor(type, orientation));
}

void VQUVersefallTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    textView_->setFrame(bounds());
}

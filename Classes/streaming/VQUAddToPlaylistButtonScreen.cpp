/*
 * Builds a page of two rows that shows the add button beside two sample tracks, one given service
 * ids and one without. loadView makes each button, hands it its track and captions the row from
 * the state the button then reports. viewWillLayoutSubviews later moves the row container below
 * the top bar and fits its width, and it relies on loadView having made that container.
 */
#include "Classes/streaming/VQUAddToPlaylistButtonScreen.h"

#include "Classes/Model/PeravoTrack.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <array>

namespace {

// What the button offers in each state, in words: the caption under each row.
const char* stateText(VQUAddToPlaylistButtonState state) {
    static constexpr std::array<const char*, 4> texts = {"Not available", "Choose a streaming service first",
                                                         "Adds to a playlist", "Not on the chosen service"};
    // The enum's value is the index, so the texts must keep the enum's order: trackNotAvailable is
    // 3 and picks the fourth. A value outside 0 to 3 makes at throw.
    return texts.at(static_cast<std::size_t>(state));
}

std::shared_ptr<platform::Label> rowLabel(platform::Rect frame, std::string text, double size, double white) {
    auto label = std::make_shared<platform::Label>(frame);
    label->setText(std::move(text));
    label->setFont(platform::Font::systemFontOfSize(size));
    label->setTextColor(platform::Color::colorWithWhite(white, 1));
    return label;
}

constexpr double kRowHeight = 64;

} // namespace

VQUAddToPlaylistButtonScreen::VQUAddToPlaylistButtonScreen() { setTitle("Add to a playlist"); }

void VQUAddToPlaylistButtonScreen::loadView() {
    mainSequence_.checkCalledOnValidSequence();
    auto view = std::make_shared<platform::View>();
    view->setBackgroundColor(platform::Color::colorWithWhite(0.1, 1));
    auto has = PeravoTrack::initWithTrackId("300", std::string("Golden Hour"), std::string("The Lanterns"), std::nullopt,
                                            std::nullopt, std::nullopt, std::nullopt);
    has->setIds(PeravoTrack::ServiceIds{{{"type", platform::Value("spotify")}, {"id", platform::Value("4uLU6hMCjMI75M1A2tKUQC")}},
                                        {{"type", platform::Value("applemusic")}, {"id", platform::Value("1440857781")}}});
    auto lacks = PeravoTrack::initWithTrackId("301", std::string("Paper Boats"), std::string("Mira Sol"), std::nullopt,
                                              std::nullopt, std::nullopt, std::nullopt);
    const std::array<std::pair<std::string, std::shared_ptr<PeravoTrack>>, 2> rows = {
        {{"Golden Hour \u2013 The Lanterns", has}, {"Paper Boats \u2013 Mira Sol", lacks}}};
    // Below the navigation bar, which the page runs under; placed on layout.
    rows_ = std::make_shared<platform::View>(platform::Rect{0, 64, 375, kRowHeight * rows.size()});
    rows_->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    double y = 0;
    for (const auto& [title, track] : rows) {
        // A 44-point square, centred in the row because 10 + 44 + 10 = 64. It starts at x 315 and
        // the labels end at 16 + 291 = 307, which leaves a gap of 8.
        auto button = VQUAddToPlaylistButton::initWithFrame({375 - 16 - 44, y + 10, 44, 44});
        button->setAutoresizingMask(platform::AutoresizingFlexibleLeftMargin);
        // Has to come before the caption, which reads the state setItem works out; until then the
        // button reports unavailable.
        button->setItem(VQDPlayerItem(std::static_pointer_cast<PeravoItem>(track)));
        rows_->addSubview(rowLabel({16, y + 12, 375 - 16 - 68, 22}, title, 16, 0.9));
        rows_->addSubview(rowLabel({16, y + 34, 375 - 16 - 68, 18}, stateText(button->addToPlaylistState()), 13, 0.6));
        rows_->addSubview(button);
        // The separator takes the row's last point: y 63 in the first row, 127 in the second.
        auto line = std::make_shared<platform::View>(platform::Rect{16, y + kRowHeight - 1, 375 - 16, 1});
        line->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
        line->setBackgroundColor(platform::Color::colorWithWhite(0.25, 1));
        rows_->addSubview(line);
        buttons_.push_back(button);
        y += kRowHeight;
    }
    view->addSubview(rows_);
    setView(view);
}

void VQUAddToPlaylistButtonScreen::viewWillLayoutSubviews() {
    mainSequence_.checkCalledOnValidSequence();
    const auto frame = rows_->frame();
    // Only the position and width follow the page; the height stays at 2 rows of 64, so 128.
    rows_->setFrame({0, topLayoutGuideLength(), view()->bounds().width(), frame.height()});
}

/*
 * Lays out a grid that shows the play/pause button in each style, one per row, and each state, one
 * per column, with labels along the top and left. Everything is built once in loadView at fixed
 * positions. The states are set by hand on the buttons, so the grid does not depend on playback to
 * reach them.
 */
#include "Classes/player/VQUPlayButtonsScreen.h"

#include "Classes/Model/PeravoTrack.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <string>
#include <utility>

namespace {

std::shared_ptr<platform::Label> playButtonsScreenLabel(std::string text, platform::Rect frame) {
    auto label = std::make_shared<platform::Label>(frame);
    label->setText(std::move(text));
    label->setFont(platform::Font::systemFontOfSize(11));
    label->setTextColor(platform::Color::colorWithWhite(0.7, 1));
    label->setTextAlignment(platform::TextAlignment::Center);
    return label;
}

} // namespace

void VQUPlayButtonsScreen::loadView() {
    auto view = std::make_shared<platform::View>();
    view->setBackgroundColor(platform::Color::colorWithWhite(0.1, 1));
    // The 0 in the last column stands for no state at all: those buttons get the unplayable track
    // and keep the state that the item gives them.
    const std::vector<std::pair<const char*, std::int64_t>> columns = {{"stopped", VQDAudioPlayerStateStopped},
                                                                       {"loading", VQDAudioPlayerStateLoading},
                                                                       {"playing", VQDAudioPlayerStatePlaying},
                                                                       {"paused", VQDAudioPlayerStatePaused},
                                                                       {"no play", 0}};
    // Indexed by the style number, so the names must follow the order of the style constants and
    // reach as far as the last one in the loop below.
    const char* styles[] = {"preview", "audio medium", "audio small", "video large", "video medium", "toolbar"};
    const double left = 76, top = 40;
    for (std::size_t column = 0; column < columns.size(); ++column)
        view->addSubview(
            playButtonsScreenLabel(columns[column].first, {left + column * kColumnWidth, top - 24, kColumnWidth, 16}));
    // A track the preview player can play, and one that no service can.
    auto playable = PeravoTrack::initWithTrackId("100", std::string("Golden Hour"), std::string("The Lanterns"), std::nullopt,
                                                 std::nullopt, std::nullopt, std::nullopt);
    playable->setPreviewUrl(std::string("http://127.0.0.1/preview/100.m4a"));
    auto unplayable = PeravoTrack::initWithTrackId(std::nullopt, std::string("Paper Boats"), std::string("Mira Sol"),
                                                   std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    for (long style = 0; style <= VQDPlayerPlayPauseButtonStyleHeaderToolbar; ++style) {
        const double y = top + style * kRowHeight;
        view->addSubview(playButtonsScreenLabel(styles[style], {0, y + 14, left, 16}));
        for (std::size_t column = 0; column < columns.size(); ++column) {
            const bool video =
                style == VQDPlayerPlayPauseButtonStyleVideoLarge || style == VQDPlayerPlayPauseButtonStyleVideoMedium;
            // The base button for every style: the headless application is never active, and the
            // video player plays nothing while it is not.
            auto button = VQDPlayerPlayPauseButton::initWithStyle(style);
            // The large video button is 56 wide, the others 44. Half the remaining column width
            // goes on the left: in a column 80 wide, a 44 button would start 18 in.
            const double side = style == VQDPlayerPlayPauseButtonStyleVideoLarge ? 56 : 44;
            button->setFrame({left + column * kColumnWidth + (kColumnWidth - side) / 2, y, side, side});
            button->setShowBackgroundWhilePlaying(video);
            const auto state = columns[column].second;
            button->setItem(state ? playable : unplayable, std::nullopt, std::nullopt);
            // Set after the item, so the column's state has the last word over whatever setItem
            // chose.
            if (state) button->setState(state);
            view->addSubview(button);
            // Kept row by row, five to a style: style 2 in column 3 is at index 2 * 5 + 3 = 13.
            buttons_.push_back(button);
        }
    }
    setView(view);
}

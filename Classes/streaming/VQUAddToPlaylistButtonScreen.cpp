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
    return texts.at(static_cast<std::size_t>(state));
}

std::shared_ptr<platform::Label> rowLabel(platform::Rect frame, std::string text, double size, double white) {
    auto label = std::make_shared<platform::Label>(frame);
    label->setText(std::move(text));
    label->setFont(platform::Font::systemFontOfSize(size));
    label->setTextColor(platform::Color::colorWithWhite(white, 1));
    return label;
}

} // namespace

void VQUAddToPlaylistButtonScreen::loadView() {
    auto view = std::make_shared<platform::View>();
    view->setBackgroundColor(platform::Color::colorWithWhite(0.1, 1));
    auto has = PeravoTrack::initWithTrackId("300", std::string("Golden Hour"), std::string("The Lanterns"), std::nullopt,
                                            std::nullopt, std::nullopt, std::nullopt);
    has->setIds(PeravoTrack::ServiceIds{{{"type", platform::Value("spotify")}, {"id", platform::Value("4uLU6hMCjMI75M1A2tKUQC")}},
                                        {{"type", platform::Value("applemusic")}, {"id", platform::Value("1440857781")}}});
    auto lacks = PeravoTrack::initWithTrackId("301", std::string("Paper Boats"), std::string("Mira Sol"), std::nullopt,
                                              std::nullopt, std::nullopt, std::nullopt);
    const std::array<std::pair<std::string, std::shared_ptr<PeravoTrack>>, 3> rows = {
        {{"No track", nullptr}, {"Golden Hour \u2013 The Lanterns", has}, {"Paper Boats \u2013 Mira Sol", lacks}}};
    double y = 80;
    for (const auto& [title, track] : rows) {
        auto button = VQUAddToPlaylistButton::initWithFrame({375 - 16 - 44, y, 44, 44});
        if (track) button->setItem(VQDPlayerItem(std::static_pointer_cast<PeravoItem>(track)));
        view->addSubview(rowLabel({16, y + 2, 280, 22}, title, 16, 0.9));
        view->addSubview(rowLabel({16, y + 24, 280, 18}, stateText(button->addToPlaylistState()), 12, 0.6));
        view->addSubview(button);
        buttons_.push_back(button);
        y += 64;
    }
    setView(view);
}

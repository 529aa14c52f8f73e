/*
 * Drives a one-row card from the table's callbacks: the row is filled when prepared, logged when
 * displayed and told to play when selected. Player changes come back from the row through its
 * delegate and end up as log entries. The content is looked up again in each callback instead of
 * being cached, and a missing video is allowed for throughout.
 */
#include "Classes/cardkinds/sidescrolling/VQUVideoTipCardController.h"

#include "Classes/Model/PeravoVideo.h"
#include "Classes/cardkinds/sidescrolling/VQFVideoCardContentDataSource.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardTableView.h"

void VQUVideoTipCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // Content of another kind, or null, yields no controller, so one made through the
            // registry starts out with video content.
            if (!std::dynamic_pointer_cast<VQFVideoCardContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUVideoTipCardController>(content);
        });
}

std::shared_ptr<VQFVideoCardContentDataSource> VQUVideoTipCardController::videoContent() const {
    // The result is null when the content is not video content, which is why the callers test it.
    return std::dynamic_pointer_cast<VQFVideoCardContentDataSource>(contentDataSource());
}

const VQUCardRowClass* VQUVideoTipCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long,
                                                                                     const VQFCardRowIdentifierPtr&,
                                                                                     const VQFCardIdentifierPtr&) {
    return &cardRowClass<VQUVideoTipCardRow>();
}

bool VQUVideoTipCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long, Row, Card) {
    auto* tip = dynamic_cast<VQUVideoTipCardRow*>(&row);
    auto content = videoContent();
    // A row of another class or unsuitable content is left untouched, yet the answer is still
    // true.
    if (!tip || !content) return true;
    auto self = std::static_pointer_cast<VQUVideoTipCardController>(shared_from_this());
    // The pointer shares ownership with self but points at its delegate base. The row stores it
    // weakly, so the row does not keep the controller alive.
    tip->setDelegate(std::shared_ptr<VQUVideoTipCardRowDelegate>(self, self.get()));
    // The title has to come first: centerTitle() reads its measured height, and a wrapping
    // subtitle moves its frame.
    if (content->title()) tip->addTitle(*content->title());
    if (content->subtitle())
        tip->addSubtitle(*content->subtitle());
    else
        tip->centerTitle();
    if (content->primaryVideo()) tip->setVideo(content->primaryVideo());
    return true;
}

bool VQUVideoTipCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) {
    auto content = videoContent();
    // The conditional produces a temporary shared_ptr, and binding it to a const reference keeps
    // it alive until the function returns.
    const auto& video = content ? content->primaryVideo() : nullptr;
    // A missing video or URL is logged as an empty string instead of being skipped; the position
    // is 0 because the card has one row.
    logInternalRowItemDisplayWithType(std::string(kVideoItemType), video ? video->url().value_or("") : std::string(), 0);
    logTagDisplay(video);
    return true;
}

bool VQUVideoTipCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                       Card card) {
    const platform::IndexPath path{section, row};
    auto content = videoContent();
    auto tip = std::dynamic_pointer_cast<VQUVideoTipCardRow>(visibleCardRowForIndexPath(path));
    // Without a video the player has nothing to start.
    if (tip && content && content->primaryVideo()) tip->playVideo();
    // Deselection happens whether or not a video could be started, so the row does not stay
    // selected.
    table.deselectCardRowAtIndexPath(path, card, true);
    return true;
}

void VQUVideoTipCardController::youtubePlayerViewChangedToState(VQUYouTubePlayerView&, long state) {
    // State 1 logs a start and 0 a completion; any other code, such as 2, leaves action null and
    // nothing is logged.
    const char* action = state == 1 ? "videoStarted" : state == 0 ? "videoComplete" : nullptr;
    if (!action) return;
    auto content = videoContent();
    const auto& video = content ? content->primaryVideo() : nullptr;
    // Absent values become empty strings, so the three keys are present in each entry.
    platform::Dictionary extra{
        {"videoAction", platform::Value(action)},
        {"videoSource", platform::Value(video ? video->provider().value_or("") : std::string())},
        {"videoID", platform::Value(video ? video->videoID().value_or("") : std::string())},
    };
    logInternalRowItemTapWithType(std::string(kVideoItemType), std::string(), 0, extra);
}

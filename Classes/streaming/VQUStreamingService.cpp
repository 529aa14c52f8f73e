#include "Classes/streaming/VQUStreamingService.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/ui/UIAlertView+VQU.h"
#include "Classes/ui/VQFTaskProgress.h"
#include "Classes/ui/VQFTaskProgressGroup.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/DispatchQueue.h"

namespace {

std::shared_ptr<VQFTaskProgressGroup> streamingTaskProgressGroup() {
    auto tasks = VQUIAssistant::sharedInstance()->globalTaskViewController();
    return tasks ? tasks->taskProgressGroup() : nullptr;
}

} // namespace

bool VQUStreamingService::hasTrackIDForItem(const std::optional<VQDPlayerItem>& item) const {
    if (!item) return false;
    const auto* object = std::get_if<std::shared_ptr<PeravoItem>>(&*item);
    auto track = object ? std::dynamic_pointer_cast<PeravoTrack>(*object) : nullptr;
    return track && !track->attributeValueForPlaylistServiceType(static_cast<std::int64_t>(serviceType()), "id").empty();
}

// A caller waiting on a connect or add of no service would wait for ever: it hears false.
void VQUStreamingService::connectWithOptions(const platform::Dictionary&, Completion completion) {
    if (completion) completion(false);
}

void VQUStreamingService::disconnectWithCompletionHandler(Completion) {}

void VQUStreamingService::addToPlaylistWithId(const VQDPlayerItem&, const platform::Dictionary&, Completion completion) {
    if (completion) completion(false);
}

void VQUStreamingService::showTrackNotAvailableAlert() {
    const auto message = trackNotAvailableMessage();
    if (message.empty()) return;
    initWithTitle_vqu(VQULocalizedString::spotifyAddToPlaylistTrackNotAvailableOnSpotifyMessageTitle(), message,
                      VQUButtonItem::itemWithLabel(VQULocalizedString::generalOKButtonTitleStringKey()), {})
        ->show();
}

void VQUStreamingService::showAddToPlaylistTaskProgress(unsigned long taskProgressType) {
    auto group = streamingTaskProgressGroup();
    if (!group) return;
    progressIdentifier_ = group->addTaskProgress(VQFTaskProgress::initWithTaskProgressType(taskProgressType));
    removeProgressLater();
}

void VQUStreamingService::finishAddToPlaylistTaskProgress(unsigned long taskProgressType, bool succeeded) {
    if (succeeded) return;
    auto group = streamingTaskProgressGroup();
    if (!group) return;
    if (!progressIdentifier_)
        progressIdentifier_ = group->addTaskProgress(VQFTaskProgress::initWithTaskProgressType(taskProgressType));
    if (auto progress = group->taskProgressWithIdentifier(progressIdentifier_)) {
        progress->setStatus(kTaskProgressStatusFailed);
        removeProgressLater();
    }
}

void VQUStreamingService::removeProgressLater() {
    std::weak_ptr<VQUStreamingService> weak = weak_from_this();
    platform::DispatchQueue::main()->after(kTaskProgressSeconds, [weak] {
        auto self = weak.lock();
        if (!self || !self->progressIdentifier_) return;
        if (auto group = streamingTaskProgressGroup()) group->removeTaskProgressWithIdentifier(self->progressIdentifier_);
        self->progressIdentifier_.reset();
    });
}

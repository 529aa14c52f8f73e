/*
 * Posts a track to Snapchat as a rendered picture with a sticker and an optional link. A post runs
 * in stages: the share object is checked, its background image is fetched, a view is laid out and
 * rendered to PNG, and the result goes to SnapchatKit against a timer. Each stage starts only when
 * the one before it succeeded, and a failure at any of them reaches the completion as the same
 * PostFailed error. The instance is held weakly during the fetch, so a waiting post does not keep
 * it alive.
 */
#include "Classes/social/VQUSocialSnapchatManager.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/account/VQSocialNetworkError.h"
#include "Classes/net/VQFImageManager.h"
#include "Classes/social/SnapchatPhotoSnapView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/system/Bundle.h"
#include "platform/system/SnapchatKit.h"
#include "platform/system/URLHandlers.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewRenderer.h"

#include <cmath>

namespace {

platform::Error snapchatPostFailed() { return VQSocialNetworkError::errorWithCode(VQSocialNetworkError::PostFailed); }

} // namespace

std::shared_ptr<VQUSocialSnapchatManager> VQUSocialSnapchatManager::sharedInstance() {
    return platform::SharedInstance<VQUSocialSnapchatManager>::get();
}

void VQUSocialSnapchatManager::resetForTesting() { platform::SharedInstance<VQUSocialSnapchatManager>::reset(); }

bool VQUSocialSnapchatManager::isSupported() const { return platform::URLHandlers::canOpenURL("snapchat://"); }

std::shared_ptr<SnapchatPhotoSnapView> VQUSocialSnapchatManager::layoutPicture(const PeravoTrack& track,
                                                                               std::shared_ptr<const platform::Image> image) {
    auto view = SnapchatPhotoSnapView::loadFromLayout();
    auto artwork = std::dynamic_pointer_cast<platform::ImageView>(view->viewWithTag(1));
    auto title = std::dynamic_pointer_cast<platform::Label>(view->viewWithTag(2));
    auto artist = std::dynamic_pointer_cast<platform::Label>(view->viewWithTag(3));
    // A tag that is missing or sits on another kind of view gives null here, which renderPicture
    // turns into PostFailed.
    if (!artwork || !title || !artist) return nullptr;
    artwork->setImage(std::move(image));
    title->setText(track.title().value_or(""));
    // Without an artist name the label keeps whatever text the layout gave it.
    if (auto name = track.artistDisplayName()) artist->setText(VQULocalizedString::trackPageTrackByArtist() + " " + *name);
    view->setBounds({{0, 0}, {SnapchatPhotoSnapView::kWidth, SnapchatPhotoSnapView::kHeight}});
    // The first pass gives the title its real height, which the check below needs. With a line
    // height of 20.3 the limit is 21: a title 21 high counts as one line, one 41 high as wrapped.
    view->layoutIfNeeded();
    // A title on more than one line moves the track texts up.
    if (title->frame().size.height > std::ceil(title->font()->lineHeight())) {
        view->trackTopConstraint = kWrappedTitleTrackTop;
        view->setNeedsLayout();
        view->layoutIfNeeded();
    }
    return view;
}

platform::Result<platform::Data> VQUSocialSnapchatManager::renderPicture(const PeravoTrack& track,
                                                                         std::shared_ptr<const platform::Image> image) {
    auto view = layoutPicture(track, std::move(image));
    if (!view) return snapchatPostFailed();
    return platform::ViewRenderer::renderToPNGData(*view, platform::Screen::scale());
}

void VQUSocialSnapchatManager::postShareObject(const VQShareObject& shareObject, const std::optional<std::string>&,
                                               Completion completion) {
    // Holds its own copy of the completion, so it can still report from the image callback after
    // this method has returned.
    auto fail = [completion] {
        if (completion) completion(snapchatPostFailed());
    };
    // The pointer form of any_cast yields null on a mismatch instead of throwing. The held type
    // must match exactly: a shared_ptr to PeravoTrack stored directly would not be found.
    const auto* item = std::any_cast<std::shared_ptr<PeravoItem>>(&shareObject.item);
    auto track = item ? std::dynamic_pointer_cast<PeravoTrack>(*item) : nullptr;
    if (!track) return fail();
    auto background = shareObject.valueForKey("background_image", "snapchat");
    if (!background) return fail();
    // Unlike the background, a missing link does not stop the post.
    auto link = shareObject.valueForKey("url", "snapchat");
    VQFImageManager::instance()->addRequestForURL(*background, [weak = std::weak_ptr(sharedInstance()), track, link, fail,
                                                                completion](std::shared_ptr<const platform::Image> image,
                                                                            const std::optional<platform::Error>& error,
                                                                            const std::string&, bool) {
        auto self = weak.lock();
        if (!self || !image || error) return fail();
        auto picture = renderPicture(*track, std::move(image));
        if (!picture) return fail();
        self->send(std::move(*picture), link, completion);
    });
}

void VQUSocialSnapchatManager::send(platform::Data picture, std::optional<std::string> link, Completion completion) {
    platform::SnapchatKit::Content content;
    content.photoPNG = std::move(picture);
    content.stickerPath = platform::Bundle::mainBundle()->pathForResource("snapchat-sticker", "gif").string();
    content.stickerAnimated = true;
    content.attachmentURL = std::move(link);
    // The kit's answer and the timer race; whichever comes first reports, once.
    auto reported = std::make_shared<bool>(false);
    auto report = [reported, completion](std::optional<platform::Error> error) {
        if (*reported) return;
        *reported = true;
        if (completion) completion(std::move(error));
    };
    // The kit's callback needs the timer, which is created only after send returns, so both go
    // through this holder. It is still empty if the kit answers during send; the timer started
    // afterwards then finds the report already made.
    auto timer = std::make_shared<std::shared_ptr<platform::Timer>>();
    auto sending =
        platform::SnapchatKit::shared().send(std::move(content), [report, timer](std::optional<platform::Error> error) {
            if (*timer) (*timer)->cancel();
            report(error ? std::optional(snapchatPostFailed()) : std::nullopt);
        });
    *timer = platform::DispatchQueue::main()->after(kSendTimeout, [weakSending = std::weak_ptr(sending), report] {
        // Held weakly, so a pending timer does not keep a finished sending alive.
        if (auto s = weakSending.lock()) s->cancel();
        report(snapchatPostFailed());
    });
}

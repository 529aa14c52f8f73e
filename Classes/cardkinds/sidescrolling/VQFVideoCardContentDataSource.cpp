/*
 * Sorts the videos received for a video card into one primary video and a list of the rest, and
 * keeps the list as received beside them. Parsed data enters through setParsedDataObject, which
 * hands a list to the splitting method and a lone video to the primary slot. The tap destination
 * comes separately, as an external link recognised by its name. An update from content of the same
 * class replaces the three video fields together.
 */
#include "Classes/cardkinds/sidescrolling/VQFVideoCardContentDataSource.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cards/VQFDataObject.h"
#include "platform/foundation/ArchivableRegistry.h"

namespace {
const bool kVQFVideoCardContentDataSourceRegistered =
    platform::ArchivableRegistry::registerClass<VQFVideoCardContentDataSource>(VQFVideoCardContentDataSource::kClassName);

using VideoCardObjects = std::vector<std::shared_ptr<platform::Archivable>>;
} // namespace

std::shared_ptr<VQFVideoCardContentDataSource>
VQFVideoCardContentDataSource::initWithVideos(const std::shared_ptr<VQFDataObjectList>& videos) {
    auto content = std::make_shared<VQFVideoCardContentDataSource>();
    content->updateVideosFromListOfVideos(videos);
    return content;
}

// Accepts both forms a list can hold, an item list or a plain array, and copies the members to a
// working vector, so taking out the primary does not alter the received list. With A, B (primary)
// and C (primary), B goes on top, A and C form the list, and the original list has all three. A
// null list changes nothing.
void VQFVideoCardContentDataSource::updateVideosFromListOfVideos(const std::shared_ptr<VQFDataObjectList>& list) {
    if (!list) return;
    VideoCardObjects objects;
    if (const auto* items = std::get_if<std::shared_ptr<PeravoItemList>>(&list->dataObjects())) {
        if (*items) {
            originalVideosList_ = VQFDataObjectList::initWithPeravoItemList(PeravoItemList::initWithList(items->get()));
            objects.assign((*items)->begin(), (*items)->end());
        }
    } else if (const auto* array = std::get_if<VideoCardObjects>(&list->dataObjects())) {
        originalVideosList_ = VQFDataObjectList::initWithArray(*array);
        objects = *array;
    }
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        auto video = std::dynamic_pointer_cast<PeravoVideo>(*it);
        if (!video || !video->primary()) continue;
        primaryVideo_ = video;
        // Erasing invalidates the iterator, which is why the loop is left right after this and
        // only the first primary is taken out.
        objects.erase(it);
        videos_ = VQFDataObjectList::initWithArray(std::move(objects));
        return;
    }
    // No primary was found, so the received list object itself is shared here, not a copy.
    videos_ = list;
}

void VQFVideoCardContentDataSource::setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) {
    if (!dataObject) return;
    if (dataObject->dataType() == VQFDataObjectDataTypeVideos) {
        if (auto list = VQFPageObjectAs<VQFDataObjectList>(dataObject->dataObject()))
            updateVideosFromListOfVideos(list);
        else if (auto video = VQFPageObjectAs<PeravoVideo>(dataObject->dataObject()))
            updateVideoFromVideo(video);
        // Video data ends here even when it is neither a list nor a video; it does not reach the
        // base class.
        return;
    }
    // External links under another name fall through to the base class.
    if (dataObject->dataType() == VQFDataObjectDataTypeExternalLinks && dataObject->name() == "tap_destination") {
        if (auto link = VQFPageObjectAs<PeravoExternalLink>(dataObject->dataObject())) {
            tapDestination_ = link;
            return;
        }
    }
    VQFCardContentDataSource::setParsedDataObject(dataObject);
}

void VQFVideoCardContentDataSource::updateWithDataSourceObject(const std::shared_ptr<VQFCardContentDataSource>& other) {
    VQFCardContentDataSource::updateWithDataSourceObject(other);
    // The fields belong to one split and so move together; nulls in the newer content are taken
    // over too.
    if (auto same = std::dynamic_pointer_cast<VQFVideoCardContentDataSource>(other)) {
        videos_ = same->videos_;
        primaryVideo_ = same->primaryVideo_;
        originalVideosList_ = same->originalVideosList_;
    }
}

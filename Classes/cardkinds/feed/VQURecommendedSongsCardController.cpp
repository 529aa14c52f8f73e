/*
 * Builds the card that lists recommended songs, one table row per track. The factory from install
 * turns down content of another kind, and the constructor configures the list before handing it
 * the songs. From then on the overrides work per row: one fills it with its track, the other logs
 * a preview event for tracks that have a preview URL.
 */
#include "Classes/cardkinds/feed/VQURecommendedSongsCardController.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/cardkinds/feed/VQURecommendedSongSmallIconCardRow.h"
#include "Classes/cardkinds/item/VQFRecommendedSongsCardContentDataSource.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "library/VQFoundation/NSString+VQF.h"

VQURecommendedSongsCardController::VQURecommendedSongsCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUTableListCardController(std::move(content)) {
    // Called in this constructor's body because virtual calls made while a base is being
    // constructed would not reach this class's overrides.
    configure();
    if (auto songs = songsContent()) setDataObjectList(songs->recommendedSongs());
}

void VQURecommendedSongsCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            if (!std::dynamic_pointer_cast<VQFRecommendedSongsCardContentDataSource>(content)) return nullptr;
            return std::make_shared<VQURecommendedSongsCardController>(content);
        });
}

// Casts anew on each call and gives null for content of another type, so callers test the result
// before using it.
std::shared_ptr<VQFRecommendedSongsCardContentDataSource> VQURecommendedSongsCardController::songsContent() const {
    return std::dynamic_pointer_cast<VQFRecommendedSongsCardContentDataSource>(contentDataSource());
}

void VQURecommendedSongsCardController::configureListCardController(VQFTableListCardControllerConfiguration& configuration) {
    const auto content = songsContent();
    configuration.cardName = "recommendedSongs";
    configuration.cardRowClass = &cardRowClass<VQURecommendedSongSmallIconCardRow>();
    configuration.titleRowName = "recommendedSongsTitle";
    configuration.itemRowName = "recommendedSongsTrack";
    configuration.rowHeight = 60;
    configuration.separatorStyle = 1;
    configuration.separatorInset = VQUIAppearanceFactory::cardSystemDefaultRowSeparatorInsets();
    // Missing content counts as -1, so it takes the default just as 0 or a negative number does: 5
    // shows five rows, 0 shows three.
    const std::int64_t count = content ? content->numberOfItemsToDisplay() : -1;
    configuration.maximumVisibleItems = count > 0 ? static_cast<std::uint32_t>(count) : kDefaultVisibleItems;
    if (content && content->masthead())
        configuration.dataForFullListPage["mast_head"] = std::static_pointer_cast<platform::Archivable>(content->masthead());
    configuration.fullListPageManagerPageName = "recommended_track_list_page";
    // The full list follows the page's track, else its artist; a page with neither passes no id.
    if (!content) return;
    // The artist is asked for only when there is no track. A track without an id therefore passes
    // no id at all, not the artist's.
    if (const auto track = content->trackInContext(nullptr)) {
        if (const auto id = track->itemId()) configuration.fullListPageManagerPageParameters["track_id"] = platform::Value(*id);
    } else if (const auto artist = content->artistInContext(nullptr)) {
        if (const auto id = artist->itemId()) configuration.fullListPageManagerPageParameters["artist_id"] = platform::Value(*id);
    }
}

void VQURecommendedSongsCardController::prepareCardRow(VQUCardRow& row, long, const std::shared_ptr<platform::Archivable>& item) {
    if (auto* songRow = dynamic_cast<VQURecommendedSongSmallIconCardRow*>(&row))
        songRow->setTrack(std::dynamic_pointer_cast<PeravoTrack>(item), logGAEventCardName());
}

void VQURecommendedSongsCardController::willDisplayRowAtIndex(long, const std::shared_ptr<platform::Archivable>& item) {
    const auto track = std::dynamic_pointer_cast<PeravoTrack>(item);
    // The display check comes last, so it is asked only about tracks that have preview text.
    if (!track || !hasText_vqf(track->previewUrl()) || !shouldLogEventDisplay("LOG_GAEvent_Preview", track->itemId())) return;
    logItemDisplayEvent("preview", "track", track->itemId());
}

#pragma once

#include "Classes/cardkinds/playlist/VQUPlaylistRowsCardController.h"
#include "PlayerSDK/VQDPlayerPlayPauseButtonInterface.h"
#include "PlayerSDK/VQDPlaylist.h"
#include "platform/foundation/SequenceChecker.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQDPlayerPlaylist;
class VQDReverseLookupIDsGrabberOperation;
class VQFPlaylistCardContentDataSource;
class VQUPlaylistLargeTitleSubtitleLeftImageCardRow;

// The tracks of one playlist: a title row with its name and a summary, then a row per track with
// a play button over its artwork. The playlist comes from the page (under kPlaylistObjectKey) or,
// for the streaming service, by the URI the card names. Streaming tracks are matched to catalogue
// tracks in the background. The assistant's play command plays the items once they arrive.
// Main thread only.
class VQUPlaylistCardController : public VQUPlaylistRowsCardController,
                                  public VQDPlayerPlayPauseButtonPlaylistDataSource,
                                  public VQDPlayerPlayPauseButtonDelegate {
public:
    static constexpr const char* kClassName = "VQUPlaylistCardController";
    static constexpr const char* kPlaylistObjectKey = "kPlaylistObjectKey";
    static constexpr const char* kFallbackArtworkImageName = "ios7_no-album-art-cardalbum";
    static constexpr long kPlayButtonTag = 1;
    static constexpr double kArtworkSide = 40;
    static constexpr std::size_t kLookupBlockSize = 10;
    using Items = VQDPlaylist::Items;
    using Operations = std::vector<std::shared_ptr<VQDReverseLookupIDsGrabberOperation>>;

    explicit VQUPlaylistCardController(std::shared_ptr<VQFCardContentDataSource> content);
    ~VQUPlaylistCardController() override;
    std::string className() const override { return kClassName; }
    static void install();

    // The summary of n items lasting the given whole seconds.
    static std::string summaryText(std::size_t count, std::int64_t totalSeconds);
    // "<user> <playlist>" of a streaming playlist URI; none without both markers.
    static std::optional<std::string> quilloPlaylistIDFromURI(const std::string& uri);
    // The service name the assistant knows a player type by.
    static std::string quilloServiceName(std::int64_t playerType);
    // A titleless alert with one OK button.
    static void presentAlertWithMessage(const std::string& message);
    // The page object as a service playlist; none for anything else.
    static std::shared_ptr<VQDPlayerPlaylist> playerPlaylistFromPageObject(const VQFPageObject& object);

    std::shared_ptr<VQFPlaylistCardContentDataSource> playlistContent() const;
    const std::optional<Items>& loadedPlaylistItems() const { return playlistItems_; }
    const Operations& reverseLookupIDsOperations() const { return reverseLookupIDsOperations_; }
    const std::string& cardTitle() const { return cardTitle_; }
    const std::string& cardSubtitle() const { return cardSubtitle_; }
    bool playPlaylistAfterLoading() const { return playPlaylistAfterLoading_; }
    bool shufflePlaylist() const { return shufflePlaylist_; }
    const std::optional<std::int64_t>& repeatMode() const { return repeatMode_; }
    const std::shared_ptr<VQDPlayerPlaylist>& playlist() const { return playlist_; }

    bool canBePresented() override;
    void startCard() override;
    // Busy from its start until the playlist's items arrived or it could not load.
    bool isBusy() const override { return loading_; }
    void stopCard() override;
    void executeQuilloCommand(const VQFQuilloCommand& command, std::function<void(bool)> completionBlock) override;
    std::optional<platform::Dictionary> quilloPlaylistIDs() const override;
    std::vector<std::shared_ptr<VQDPlaylistItem>> playlistItems() override { return playlistItems_.value_or(Items{}); }
    std::shared_ptr<PeravoItem> logGAEventItemForRow(long row) const override;

    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override;
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    bool cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration&, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;

    // The play buttons' list and state changes.
    void playlist(VQDPlayerPlayPauseButtonInterface& button,
                  std::function<void(std::optional<std::vector<VQDPlayerItem>>)> completionBlock) override;
    void didChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button, std::int64_t oldState) override;

private:
    std::shared_ptr<VQDPlaylistItem> itemAtIndex(long index) const;
    void bindPlaylist(std::shared_ptr<VQDPlayerPlaylist> playlist);
    void playlistDidFailToLoad();
    void itemsDidArrive(const Items& items, std::optional<double> totalDuration);
    void playItems(const Items& items);
    void startReverseLookups(const Items& items);
    void reverseLookupFinished(const std::shared_ptr<VQDReverseLookupIDsGrabberOperation>& operation,
                               const std::vector<std::shared_ptr<VQDPlaylistItem>>& requestItems);
    void playlistItemNowPlayingInfoChanged(const void* item);
    void publishQuilloPlaylistIDs();
    static void applyArtwork(VQUPlaylistLargeTitleSubtitleLeftImageCardRow& row, const VQDPlaylistItem& item);

    std::optional<Items> playlistItems_;
    Operations reverseLookupIDsOperations_;
    std::string cardSubtitle_ = " ";
    std::string cardTitle_ = " ";
    bool playPlaylistAfterLoading_ = false;
    bool shufflePlaylist_ = false;
    std::optional<std::int64_t> repeatMode_;
    std::shared_ptr<VQDPlayerPlaylist> playlist_;
    bool retrievalErrorShown_ = false;
    bool loading_ = false;
    platform::SequenceChecker sequence_;
};

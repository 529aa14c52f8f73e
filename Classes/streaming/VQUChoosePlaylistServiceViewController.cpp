/*
 * Lets the user pick which streaming service's playlist a track goes to, in a popup with a row per
 * service and an OK button. Loading the view reads once which services are available, and that
 * snapshot settles the popup's size, the rows and what each row index means. A choice moves only
 * the index and the marks; OK turns the index into a service, logs it and dismisses the popup. The
 * row contents and the index-to-service mapping are worked out separately and must keep the same
 * order, Apple Music before Spotify.
 */
#include "Classes/streaming/VQUChoosePlaylistServiceViewController.h"

#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/analytics/VQDLogHelper.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/streaming/VQUChoosePlaylistServiceTableViewCell.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "library/VQFoundation/UIDevice+VQF.h"
#include "platform/system/Bundle.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {

std::string playlistChooserText(const std::string& key) { return Bundle::mainBundle()->localizedString(key, ""); }

bool playlistChooserPad() { return deviceType_vqf() != 0; }

// The name goes to the label as it stands, without the localisation lookup that the popup's title
// and button text pass through.
struct PlaylistServiceRow {
    const char* name;
    const char* image;
};
constexpr PlaylistServiceRow kAppleMusicRow{"Apple Music", "ic_popup_notification_applemusic"};
constexpr PlaylistServiceRow kSpotifyRow{"Spotify", "ic_popup_notification_spotify"};

// Gives the chooser's events the same page name. The run of empty arguments only fills the places
// between the item type and extra, so their number has to follow the parameter list of
// logPageName. extra may be null, as it is for the display event.
void playlistChooserEvent(const char* element, const char* impression, const Value& itemIDType, const Dictionary* extra) {
    LOG_GAEvent_UiEvent::logPageName(Value(VQUChoosePlaylistServiceViewController::kPageName), Value(element), Value(impression),
                                     itemIDType, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, extra);
}

} // namespace

Size VQUChoosePlaylistServiceViewController::popupSize(bool bothServices) {
    return bothServices ? VQUIAppearanceFactory::addToPlaylistAlertSize() : Size{kOneServiceWidth, kOneServiceHeight};
}

// The item type and ID are set together or not at all, so the page is never logged with one but
// not the other. An empty string still counts as a track here, since only the optional's presence
// is tested.
std::shared_ptr<VQUChoosePlaylistServiceViewController>
VQUChoosePlaylistServiceViewController::initWithTrackID(const std::optional<std::string>& trackID) {
    auto chooser = std::make_shared<VQUChoosePlaylistServiceViewController>();
    setLogGAEventPageIdentity(*chooser, std::string(kPageIdentity));
    if (trackID) {
        setLogPageItemIDType(*chooser, std::string("track"));
        setLogPageItemID(*chooser, trackID);
    }
    return chooser;
}

// Gives 2 both when the two services are available and when neither is; callers that need to tell
// these apart must look at a flag as well.
long VQUChoosePlaylistServiceViewController::numberOfRow() const { return spotifyEnabled_ != appleMusicEnabled_ ? 1 : 2; }

// Mirrors the row order of cellForRowAtIndexPath. With both services, row 0 is Apple Music and row
// 1 Spotify; with Spotify alone, row 0 fails the flag test and falls through to Spotify. The
// fallback is also Spotify when neither is available.
VQUStreamingServiceType
VQUChoosePlaylistServiceViewController::selectedStreamingServiceFromSelectedTableViewCell(std::int64_t index) const {
    return index == 0 && appleMusicEnabled_ ? VQUStreamingServiceType::appleMusic : VQUStreamingServiceType::spotify;
}

void VQUChoosePlaylistServiceViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    sequence_.checkCalledOnValidSequence();
    // The first row starts out chosen, so OK without any tap picks Apple Music if it is available,
    // otherwise Spotify.
    index_ = 0;
    auto manager = VQUStreamingServiceManager::sharedInstance();
    // Both flags must be set before anything below: numberOfRow, the popup's size and the cells
    // all read them. They are not read again here, so a service that changes while the popup is
    // open does not shift the rows.
    spotifyEnabled_ = manager->streamingServiceWithServiceType(VQUStreamingServiceType::spotify)->isAvailable();
    appleMusicEnabled_ = manager->streamingServiceWithServiceType(VQUStreamingServiceType::appleMusic)->isAvailable();

    const bool pad = playlistChooserPad();
    // Two rows alone do not prove that both services are on, as neither gives two as well; the
    // added flag leaves the large size to the case of both.
    const Size size = popupSize(numberOfRow() == 2 && spotifyEnabled_);
    auto root = view();
    root->setFrame({0, 0, size.width, size.height});
    root->setBackgroundColor(VQUIAppearanceFactory::cardSystemColorCardBackgroundOpaque());
    lblTitle_ = std::make_shared<Label>(Rect(8, 16, size.width - 16, 24));
    lblTitle_->setText(playlistChooserText("chooseAddToPlaylistServiceTitle"));
    lblTitle_->setFont(pad ? Font::systemFontOfSize(30) : Font::boldSystemFontOfSize(17));
    lblTitle_->setTextAlignment(TextAlignment::Center);
    lblTitle_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardTitle());
    lblSubtitle_ = std::make_shared<Label>(Rect(8, 42, size.width - 16, 36));
    lblSubtitle_->setText(playlistChooserText("chooseAddToPlaylistServiceSubtitle"));
    lblSubtitle_->setFont(Font::systemFontOfSize(pad ? 21 : 13));
    lblSubtitle_->setNumberOfLines(2);
    lblSubtitle_->setTextAlignment(TextAlignment::Center);
    lblSubtitle_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardSubtitle());
    // The labels wrap inside this width whatever the popup's size.
    for (const auto& label : {lblTitle_, lblSubtitle_}) label->setPreferredMaxLayoutWidth(254);

    // Starts without a height because that is worked out from the table's own row height, set
    // next. One row gives 88 - 1 = 87 points, two give 176 - 2 = 174.
    table_ = std::make_shared<TableView>(Rect(0, 84, size.width, 0));
    table_->setRowHeight(VQUChoosePlaylistServiceTableViewCell::kRowHeight);
    // One point less per row: the rows overlap by their separators.
    tableHeight_ = static_cast<double>(numberOfRow()) * table_->rowHeight() - static_cast<double>(numberOfRow());
    table_->setFrame({0, 84, size.width, tableHeight_});
    table_->setBackgroundColor(Color::clearColor());
    table_->registerCellFactory(VQUChoosePlaylistServiceTableViewCell::kReuseIdentifier,
                                [] { return std::make_shared<VQUChoosePlaylistServiceTableViewCell>(); });
    // Needs the controller to be owned by a shared_ptr already, as initWithTrackID arranges;
    // shared_from_this would throw otherwise.
    auto self = std::dynamic_pointer_cast<VQUChoosePlaylistServiceViewController>(shared_from_this());
    table_->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
    table_->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
    root->addSubview(lblTitle_);
    root->addSubview(lblSubtitle_);
    root->addSubview(table_);

    btnConnect_ = std::make_shared<Button>(Rect(0, size.height - 48, size.width, 48));
    btnConnect_->setTitle(playlistChooserText("generalOKButtonTitleStringKey"), ControlStateNormal);
    btnConnect_->setTitleColor(VQUIAppearanceFactory::globalTintColor(), ControlStateNormal);
    if (pad) btnConnect_->titleLabel()->setFont(Font::systemFontOfSize(28));
    btnConnect_->setClipsToBounds(true);
    // The controller owns the button and the button keeps the handler, so a strong pointer
    // captured here would form a cycle and keep the popup alive for good.
    std::weak_ptr<VQUChoosePlaylistServiceViewController> weak = self;
    btnConnect_->addTarget(
        this,
        [weak](Control&) {
            if (auto chooser = weak.lock()) chooser->btnConnectTapped();
        },
        ControlEventTouchUpInside);
    root->addSubview(btnConnect_);
    if (isIPad()) layoutSubviewsForiPad();
    table_->reloadData();
    playlistChooserEvent("popup", "display", {}, nullptr);
}

// Tablet hardware draws the phone's layout scaled up by the popup's height ratio.
void VQUChoosePlaylistServiceViewController::layoutSubviewsForiPad() {
    // Only the vertical origins move; sizes stay. At a ratio of 1.5 the title would go from 16 to
    // 24 and the table from 84 to 126. The button is left out because it is already placed from
    // the bottom of the popup. The current frames are multiplied, so a second call would shift
    // them again.
    const double ratio = VQUIAppearanceFactory::addToPlaylistAlertPadPhoneHeightRatio();
    for (const auto& view : {ViewPtr(lblTitle_), ViewPtr(lblSubtitle_), ViewPtr(table_)}) {
        auto frame = view->frame();
        view->setFrame({frame.origin.x, frame.origin.y * ratio, frame.size.width, frame.size.height});
    }
}

void VQUChoosePlaylistServiceViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // Runs at each appearance, unlike the display event, which is logged once when the view loads.
    // The track's values are those stored by initWithTrackID and stay unset without a track.
    VQDLogHelper::sharedVQDLogHelper()->enterPage(logGAEventPageIdentity(*this), logPageItemID(*this), logPageItemIDType(*this));
}

TableViewCellPtr VQUChoosePlaylistServiceViewController::cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<VQUChoosePlaylistServiceTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(VQUChoosePlaylistServiceTableViewCell::kReuseIdentifier, indexPath));
    if (!cell) cell = std::make_shared<VQUChoosePlaylistServiceTableViewCell>();
    // With neither service switched on the rows stay blank.
    const PlaylistServiceRow* row = nullptr;
    if (appleMusicEnabled_ && spotifyEnabled_)
        row = indexPath.row == 0 ? &kAppleMusicRow : &kSpotifyRow;
    else if (spotifyEnabled_)
        row = &kSpotifyRow;
    else if (appleMusicEnabled_)
        row = &kAppleMusicRow;
    if (row) {
        cell->imgViewAddToPlaylistService()->setImage(Image::imageNamed(row->image));
        cell->lblAddToPlaylistServiceName()->setText(row->name);
    }
    // Set on every pass, not just for the chosen row, since a reused cell may still carry the mark
    // of the row it showed before.
    cell->btnSelect()->setSelected(indexPath.row == index_);
    return cell;
}

void VQUChoosePlaylistServiceViewController::willDisplayCell(TableView&, TableViewCell& cell, const IndexPath&) {
    cell.setBackgroundColor(Color::clearColor());
}

// Overrides the table's fixed row height on a pad: at a ratio of 1.5, a row of 88 points would
// become 132.
std::optional<double> VQUChoosePlaylistServiceViewController::heightForRowAtIndexPath(TableView&, const IndexPath&) {
    const double height = VQUChoosePlaylistServiceTableViewCell::kRowHeight;
    return playlistChooserPad() ? height * VQUIAppearanceFactory::addToPlaylistAlertPadPhoneHeightRatio() : height;
}

void VQUChoosePlaylistServiceViewController::selectServiceAtIndexPath(const IndexPath& indexPath) {
    sequence_.checkCalledOnValidSequence();
    if (!table_) return;
    auto cellAt = [this](std::int64_t row) {
        return std::dynamic_pointer_cast<VQUChoosePlaylistServiceTableViewCell>(
            table_->cellForRowAtIndexPath({0, static_cast<long>(row)}));
    };
    // The old mark is cleared before the new one is set, so tapping the row already chosen leaves
    // it marked. index_ moves last because the clearing still needs the old value. A row without a
    // cell at the moment is skipped and gets its mark from index_ when its cell is made.
    if (auto current = cellAt(index_)) current->btnSelect()->setSelected(false);
    if (auto tapped = cellAt(indexPath.row)) tapped->btnSelect()->setSelected(true);
    index_ = indexPath.row;
}

void VQUChoosePlaylistServiceViewController::btnConnectTapped() {
    sequence_.checkCalledOnValidSequence();
    // Stored before the event and the dismissal: the event reads it, and the choice is in place by
    // the time the popup starts to close. Without an application window the choice is still kept
    // and logged, but nothing is dismissed.
    selectedService_ = selectedStreamingServiceFromSelectedTableViewCell(index_);
    const Dictionary extra{
        {"streamingService", Value(selectedService_ == VQUStreamingServiceType::appleMusic ? "applemusic" : "spotify")}};
    playlistChooserEvent("select", "tap", {}, &extra);
    if (auto window = VQUWindowViewController::appWideWindowViewController())
        window->dismissAlertViewController(shared_from_this(), true, nullptr);
}

// The map screen's place search: the search field in the title, the places list under it and
// typed places looked up with the geocoder.
#include "Classes/analytics/VQDLogHelper.h"
#include "Classes/map/VQDMapPlaces.h"
#include "Classes/mapscreens/MapSearchView.h"
#include "Classes/mapscreens/MapViewController.h"
#include "Classes/mapscreens/MapViewControllerNavigationBarItemsView.h"
#include "Classes/mapscreens/VQUMapKindChooserButton.h"
#include "Classes/mapscreens/VQUMapLiveMarkers.h"
#include "Classes/ui/VQUKeyboardStateMonitor.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <cmath>

namespace {

// Opens and closes the place search over the map and carries a listed or typed place back to the
// map. The buttons go through setSearchPresent, which records the wanted state in searchPresent_,
// while isSearchViewVisible_ tells what is on screen; updateSearchViewAnimated compares the two. A
// listed place moves the map directly, while typed text goes to a geocoder whose answer counts
// only if that geocoder is still the current one. Either way the search closes through
// handleSearchCancelButton.
enum : unsigned { kMapSearchCurveEaseIn = 1u << 16, kMapSearchCurveEaseOut = 2u << 16 };

// The typed text goes in as text where the message has its "%@": never read as a format.
std::string mapSearchNotFoundText(const std::string& typed) {
    // With "No %@ here" and the typed text "50%@", the result is "No 50%@ here": one slot is
    // filled and the inserted text is not searched again. A message without a slot comes back
    // unchanged.
    std::string message = VQULocalizedString::mapPageNoLocationFoundStringKey();
    const auto slot = message.find("%@");
    return slot == std::string::npos ? message : message.replace(slot, 2, typed);
}

} // namespace

void MapViewController::refreshNavigationBar() {
    auto navigation = navigationController();
    if (!navigation) return;
    navigation->refreshNavigationBar();
    // Layout is forced now, so callers that go on to animate or to bring up the keyboard find the
    // bar with its new items in place.
    navigation->navigationBar()->layoutIfNeeded();
}

// The search view fades in the keyboard's own time, so the two move together. Without a monitor
// the duration is 0.
double MapViewController::searchAnimationDuration() const { return keyboardMonitor_ ? keyboardMonitor_->animationDuration() : 0; }

void MapViewController::handleSearchButton() {
    logAction("mapSearchLocation", std::nullopt, std::nullopt, std::nullopt);
    setSearchPresent(true, true, searchAnimationDuration());
}

void MapViewController::handleSearchCancelButton() { setSearchPresent(false, true, searchAnimationDuration()); }

void MapViewController::setSearchPresent(bool present, bool animated, double duration) {
    sequence_.checkCalledOnValidSequence();
    // Asking for the state already recorded ends here, so a second tap does not enter the log page
    // or build the bar items again.
    if (present == searchPresent_) return;
    searchPresent_ = present;
    updateSearchViewAnimated(animated, duration);
}

void MapViewController::updateSearchViewAnimated(bool animated, double duration) {
    if (searchPresent_ && !isSearchViewVisible_)
        addSearchViewAnimated(animated, duration);
    else if (!searchPresent_ && isSearchViewVisible_)
        removeSearchViewAnimated(animated, duration);
}

void MapViewController::addSearchViewAnimated(bool animated, double duration) {
    if (isSearchViewVisible_ || !searchContentView_) return;
    VQDLogHelper::sharedVQDLogHelper()->enterPage(std::string("mapLocationSearch"));
    const platform::ViewPtr content = contentView() ? contentView() : view();
    // The cover starts below the bars and reaches the bottom of the content: with a top of 64 and
    // a content height of 568 it is 504 high.
    const double top = topLayoutGuideLength();
    platform::Rect frame = searchContentView_->frame();
    frame.origin.y = top;
    frame.size.height = content->bounds().height() - top;
    searchContentView_->setFrame(frame);

    // Built at the first opening and kept, so whatever closing does to this view must be undone
    // before it is shown again.
    if (!searchView_) {
        searchView_ = MapSearchView::make({});
        searchView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
        searchView_->textField()->setDelegate(std::static_pointer_cast<platform::SearchBarDelegate>(self()));
    }
    auto navigation = navigationController();
    // The field takes the bar's full height; 44 is used when there is no bar to measure.
    const double barHeight = navigation && navigation->navigationBar() ? navigation->navigationBar()->bounds().height() : 44;
    searchView_->setFrame({0, 0, searchView_->sizeThatFits({searchContentView_->bounds().width(), 0}).width, barHeight});

    std::weak_ptr<MapViewController> weak = self();
    // What is changed on the navigation item here is put back at the end of
    // removeSearchViewAnimated, so a change in one place needs its counterpart in the other.
    auto& item = navigationItem();
    item.hidesBackButton = true;
    item.titleView = searchView_;
    // The handler holds the screen weakly because the screen's own navigation item holds this
    // button; a strong pointer would close a cycle and keep the screen alive.
    item.rightBarButtonItems = {std::make_shared<platform::BarButtonItem>(VQULocalizedString::generalCancelButtonTitleStringKey(),
                                                                          platform::BarButtonItem::Style::Plain,
                                                                          [weak](platform::BarButtonItem&) {
                                                                              if (auto screen = weak.lock())
                                                                                  screen->handleSearchCancelButton();
                                                                          })};
    item.rightBarButtonItem.reset();
    refreshNavigationBar();

    // Made transparent before it is unhidden, so the cover does not flash at full strength ahead
    // of the fade.
    searchContentView_->setAlpha(0);
    searchContentView_->setHidden(false);
    isSearchViewVisible_ = true;
    // After the bar has taken the field: the keyboard comes up on the next turn.
    platform::DispatchQueue::main()->async([weak] {
        auto screen = weak.lock();
        // By this turn the search may have been closed again; without the test the keyboard would
        // rise over the bare map.
        if (screen && screen->isSearchViewVisible_ && screen->searchView_)
            (void)screen->searchView_->textField()->textField()->becomeFirstResponder();
    });
    // Clears the highlight left by the last choice. The member is read instead of calling
    // placesTableView(), which would create the table just for this.
    if (placesTableView_)
        if (auto selected = placesTableView_->indexPathForSelectedRow())
            placesTableView_->deselectRowAtIndexPath(*selected, true);
    auto cover = searchContentView_;
    if (animated)
        platform::View::animateWithDuration(duration, 0, kMapSearchCurveEaseIn, [cover] { cover->setAlpha(1); });
    else
        cover->setAlpha(1);
    // On a phone the banner leaves while the search is open.
    if (!isPad()) dismissBannerAdAnimated(true, false, duration);
}

void MapViewController::removeSearchViewAnimated(bool animated, double duration) {
    if (!isSearchViewVisible_) return;
    if (searchView_) (void)searchView_->textField()->textField()->resignFirstResponder();
    // The log goes back to the page of the map underneath; a type other than world counts as the
    // user's map.
    VQDLogHelper::sharedVQDLogHelper()->enterPage(std::string(selectedMapType_ != VQUMapTypeWorld ? "mapMyMusic" : "mapWorld"));
    auto cover = searchContentView_;
    auto field = searchView_;
    std::weak_ptr<MapViewController> weak = self();
    auto fade = [cover, field] {
        if (field) field->setAlpha(0);
        cover->setAlpha(0);
    };
    // Runs when the fade is over. If the screen has gone by then, there is no bar left to restore.
    auto end = [weak, cover, field](bool) {
        auto screen = weak.lock();
        if (!screen) return;
        screen->isSearchViewVisible_ = false;
        // Hidden first, then set back to full alpha, so the cover does not show again for a
        // moment. The field needs its alpha back too, because searchView_ is reused and opening
        // does not reset it.
        cover->setHidden(true);
        cover->setAlpha(1);
        if (field) field->setAlpha(1);
        auto& item = screen->navigationItem();
        item.leftBarButtonItem.reset();
        item.leftBarButtonItems.clear();
        item.hidesBackButton = false;
        item.titleView = screen->mapKindChooserButton_;
        // The items are built anew instead of being saved at opening, so they fit the screen as it
        // is now.
        item.rightBarButtonItems = screen->arrayOfBarButtonItemsForRightItemsOfNavigationBar();
        screen->refreshNavigationBar();
    };
    if (animated) {
        platform::View::animateWithDuration(duration, 0, kMapSearchCurveEaseOut, fade, end);
    } else {
        // Without animation the same two steps run here in the same order, so both ways leave the
        // bar and the views alike.
        fade();
        end(true);
    }
    if (!isPad()) presentBannerAdAnimated(true, false, duration);
}

// The first call builds the table and puts it inside searchContentView_, so it is hidden and faded
// with the cover. Later calls return the same table.
const std::shared_ptr<platform::TableView>& MapViewController::placesTableView() {
    if (!placesTableView_) {
        const platform::Rect bounds = searchContentView_ ? searchContentView_->bounds() : platform::Rect{};
        placesTableView_ = std::make_shared<platform::TableView>(bounds, platform::TableViewStyle::Plain);
        placesTableView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
        placesTableView_->setDataSource(std::static_pointer_cast<platform::TableViewDataSource>(self()));
        placesTableView_->setDelegate(std::static_pointer_cast<platform::TableViewDelegate>(self()));
        if (searchContentView_) searchContentView_->addSubview(placesTableView_);
    }
    return placesTableView_;
}

long MapViewController::numberOfRowsInSection(platform::TableView&, long) {
    // The count, the cells and the selection each read the shared list afresh, so it can change
    // between them; the methods that take a row therefore check it again.
    return static_cast<long>(VQDMapPlaces::sharedVQDMapPlaces()->mapPlaces().size());
}

platform::TableViewCellPtr MapViewController::cellForRowAtIndexPath(platform::TableView& table,
                                                                    const platform::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kPlaceCellIdentifier);
    if (!cell) cell = std::make_shared<platform::TableViewCell>(platform::TableViewCellStyle::Subtitle, kPlaceCellIdentifier);
    const auto places = VQDMapPlaces::sharedVQDMapPlaces()->mapPlaces();
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The sign is tested on the original row, since the cast would turn a negative one into a huge
    // number.
    const bool known = indexPath.row >= 0 && row < places.size();
    // A reused cell still carries its last texts, so both labels are written in either case, with
    // empty text for an unknown row.
    cell->textLabel()->setText(known ? places[row]->localizedName() : std::string());
    cell->detailTextLabel()->setText(known ? places[row]->localizedCountry() : std::string());
    cell->imageView()->setImage(platform::Image::imageNamed("toolbar-icon-city"));
    cell->setNeedsLayout();
    return cell;
}

void MapViewController::didSelectRowAtIndexPath(platform::TableView&, const platform::IndexPath& indexPath) {
    // The list is copied before the search closes, so the row is looked up in the same list
    // whatever the closing sets off. An unknown row still closes the search.
    const auto places = VQDMapPlaces::sharedVQDMapPlaces()->mapPlaces();
    handleSearchCancelButton();
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= places.size() || !map_) return;
    // The movement loads the place's markers.
    map_->setRegion(places[static_cast<std::size_t>(indexPath.row)]->region(), false);
}

void MapViewController::scrollViewDidScroll(platform::ScrollView&) {
    // The keyboard makes room as soon as the user scrolls the list.
    if (searchView_) (void)searchView_->textField()->textField()->resignFirstResponder();
}

void MapViewController::placesChanged() {
    // Without a table there is nothing to refresh: it reads the current list when it is built.
    if (placesTableView_) placesTableView_->reloadData();
}

void MapViewController::searchBarSearchButtonClicked(platform::SearchBar& bar) { runSearchForLocationString(bar.text()); }

void MapViewController::runSearchForLocationString(const std::string& text) {
    sequence_.checkCalledOnValidSequence();
    // One search runs at a time. If "A" is followed by "B", A's geocoder is cancelled, and should
    // its answer still arrive, it no longer equals geocoder_ and is dropped.
    if (geocoder_) geocoder_->cancelGeocode();
    geocoder_ = std::make_shared<platform::Geocoder>();
    std::weak_ptr<MapViewController> weak = self();
    // Holding the geocoder in the handler, not just its address, makes the comparison sound: a
    // later one cannot be created at the same address while this one lives.
    auto asked = geocoder_;
    geocoder_->geocodeAddressString(text, [weak, asked, text](const auto& placemarks, const auto&) {
        auto screen = weak.lock();
        if (screen && screen->geocoder_ == asked) screen->geocoderDidAnswer(text, placemarks);
    });
}

void MapViewController::geocoderDidAnswer(const std::string& text,
                                          const std::optional<std::vector<platform::Placemark>>& placemarks) {
    // No list: the search failed and stays open as it is.
    if (!placemarks) return;
    // An empty list means that the place is unknown. The search stays open under the message, so
    // the text can be corrected.
    if (placemarks->empty()) {
        showTextOverlayWithString(mapSearchNotFoundText(text));
        geocoder_.reset();
        return;
    }
    const platform::Placemark& place = placemarks->front();
    // A placemark without a region becomes a circle of radius 0 round its location, so the lines
    // below have a centre either way.
    const platform::PlacemarkRegion circle =
        place.region.value_or(platform::PlacemarkRegion{place.location.latitude, place.location.longitude, 0});
    if (map_)
        map_->setRegion(
            platform::coordinateRegionMakeWithDistance({circle.latitude, circle.longitude}, circle.radius, circle.radius), false);
    handleSearchCancelButton();
    // Moving the map may already have scheduled a load. It is cancelled because startApiHit loads
    // at once, and the place would otherwise be fetched twice.
    if (liveMarkers_) liveMarkers_->cancelScheduledLoad();
    startApiHit();
    showTextOverlayWithString(place.postalAddress());
    geocoder_.reset();
}

void MapViewController::showTextOverlayWithString(const std::string& text) {
    const platform::ViewPtr content = contentView() ? contentView() : view();
    // The box carries the colour and the corners; the text stands inside it, its margin clear
    // on every side (a label grown to the box's size wrapped its text to the box's edges).
    auto box = std::make_shared<platform::View>();
    box->setBackgroundColor(platform::Color::darkGrayColor());
    box->setCornerRadius(7);
    box->setClipsToBounds(true);
    // Box and label take no touches, so the map under the message can still be used.
    box->setUserInteractionEnabled(false);
    auto label = std::make_shared<platform::Label>();
    label->setText(text);
    label->setTextColor(platform::Color::whiteColor());
    label->setBackgroundColor(platform::Color::clearColor());
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setFont(platform::Font::boldSystemFontOfSize(15));
    label->setNumberOfLines(0);
    label->setLineBreakMode(platform::LineBreakMode::ByWordWrapping);
    label->setUserInteractionEnabled(false);
    // Width is held to 120 while the height is practically free, so a long address wraps into more
    // lines.
    const platform::Size size = label->sizeThatFits({120, 10000});
    const platform::Size area = content->bounds().size;
    // Centred across and above the middle. For a text of 100 by 40 in an area of 320 by 480, x is
    // 110 and y is 126, from 440 / 3 - 20 rounded down; whole numbers keep the text sharp.
    const platform::Rect frame{std::floor((area.width - size.width) * 0.5), std::floor((area.height - size.height) / 3 - 20),
                               size.width, size.height};
    // The negative inset makes the box grow on each side, and the label is moved in by the same
    // amount, so the text stays where it was computed. With a padding of 10, the box in the
    // example starts at 100, 116 and measures 120 by 60.
    box->setFrame(frame.insetBy(-kTextOverlayPadding, -kTextOverlayPadding));
    label->setFrame({kTextOverlayPadding, kTextOverlayPadding, size.width, size.height});
    box->addSubview(label);
    content->addSubview(box);
    // Several may stand at once; each goes by itself.
    (void)platform::RunLoop::main().schedule(kTextOverlayWait, [box] {
        platform::View::animateWithDuration(
            kTextOverlayFade, 0, kMapSearchCurveEaseIn, [box] { box->setAlpha(0); }, [box](bool) { box->removeFromSuperview(); });
    });
}

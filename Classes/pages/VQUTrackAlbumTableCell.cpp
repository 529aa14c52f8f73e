/*
 * Turns the plain track row into a numbered line of an album's list. setItem takes the track
 * together with its album, lets the base show the track, then looks up the track's place in the
 * list and hands it to setTrackNumber, which updates the number label and the spoken text. In
 * layout the base also goes first, and this class shifts the frames it leaves.
 */
#include "Classes/pages/VQUTrackAlbumTableCell.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <cmath>

using namespace platform;

namespace {

constexpr double kTitleFontSize = 14;
// With the 14 point title this gives a minimum scale of 11 / 14, about 0.79.
constexpr double kSmallestTitleFontSize = 11;
constexpr double kNumberWidth = 18;

// The track's 1-based place in the album's list: the same object, or the same ID.
unsigned placeInAlbum(const PeravoTrack& track, const PeravoAlbum& album) {
    const auto& tracks = album.tracks();
    // An album without a track list numbers nothing.
    if (!tracks) return 0;
    const auto id = track.itemId();
    for (std::size_t i = 0; i < tracks->count(); ++i) {
        const auto entry = tracks->objectAtIndex(i);
        // A null entry is skipped but still takes up a place: in a list of A, null, B, the track B
        // is number 3.
        if (!entry) continue;
        // Empty IDs are not compared, or two tracks without an ID would count as the same one. The
        // first match wins if the list holds the track twice.
        if (entry.get() == &track || (id && !id->empty() && entry->itemId() == id)) return unsigned(i + 1);
    }
    return 0;
}

} // namespace

ColorPtr VQUTrackAlbumTableCell::defaultArtistLabelColor() { return Color::colorWithWhite(0.7, 1); }

FontPtr VQUTrackAlbumTableCell::defaultArtistLabelFont() { return Font::systemFontOfSize(10); }

void VQUTrackAlbumTableCell::setup() {
    VQUTrackTableCell::setup();
    setIsBuyButtonSupportedAtSetup(true);
}

void VQUTrackAlbumTableCell::setupSubviews() {
    VQUTrackTableCell::setupSubviews();
    setIsDisclosureImageHidden(true);
    // Added to the present mask, so the button keeps its other flags and stays by the right edge
    // when the row widens.
    if (const auto& buy = buyButton()) buy->setAutoresizingMask(buy->autoresizingMask() | AutoresizingFlexibleLeftMargin);
    const auto& title = titleLabel();
    title->setFont(Font::boldSystemFontOfSize(kTitleFontSize));
    title->setTextColor(Color::whiteColor());
    title->setBackgroundColor(Color::clearColor());
    title->setTextAlignment(TextAlignment::Left);
    title->setLineBreakMode(LineBreakMode::ByTruncatingMiddle);
    title->setNumberOfLines(1);
    title->setAdjustsFontSizeToFitWidth(true);
    title->setMinimumScaleFactor(kSmallestTitleFontSize / kTitleFontSize);
    title->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin | AutoresizingFlexibleBottomMargin);
    trackNumLabel_ = std::make_shared<Label>();
    trackNumLabel_->setFont(Font::systemFontOfSize(10));
    trackNumLabel_->setTextColor(Color::lightGrayColor());
    trackNumLabel_->setBackgroundColor(Color::clearColor());
    trackNumLabel_->setTextAlignment(TextAlignment::Right);
    contentView()->addSubview(trackNumLabel_);
    artistLabel()->setTextColor(defaultArtistLabelColor());
    artistLabel()->setFont(defaultArtistLabelFont());
}

void VQUTrackAlbumTableCell::setItem(const std::shared_ptr<PeravoTrack>& track, const std::shared_ptr<PeravoAlbum>& album) {
    if (!track || track == this->track()) return;
    // Comes before setTrackNumber, which reads the title through track().
    VQUTrackTableCell::setItem(track);
    album_ = album;
    // Without an album to compare with, the artist is shown.
    artistLabel()->setHidden(album && album->artistName() == track->artistName());
    setTrackNumber(album ? placeInAlbum(*track, *album) : 0);
    setNeedsSubviewLayout();
}

void VQUTrackAlbumTableCell::setTrackNumber(unsigned number) {
    trackNumber_ = number;
    const auto current = track();
    const std::string title = current ? current->title().value_or("") : "";
    // With a number label, 3 is shown there as "3." and the title stays as the base set it.
    // Without one, the number goes into the title, as in "3. Song".
    if (number != 0 && trackNumLabel_) {
        trackNumLabel_->setText(std::to_string(number) + ".");
    } else if (number != 0) {
        titleLabel()->setText(std::to_string(number) + ". " + title);
    } else {
        titleLabel()->setText(title);
        if (trackNumLabel_) trackNumLabel_->setText("");
    }
    // Needed here because the spoken text is built from both labels.
    updateAccessibility();
}

void VQUTrackAlbumTableCell::updateAccessibility() {
    std::string spoken;
    if (trackNumLabel_) {
        // The number is read with the title, not on its own.
        trackNumLabel_->setAccessibilityLabel("");
        // "3." and "Song" are spoken as "3. Song"; with no number the title is spoken alone,
        // without a leading space.
        spoken = trackNumLabel_->text();
    }
    const std::string& title = titleLabel()->text();
    if (!title.empty()) spoken += (spoken.empty() ? "" : " ") + title;
    titleLabel()->setAccessibilityLabel(spoken);
}

void VQUTrackAlbumTableCell::updateDisplay() {
    VQUTrackTableCell::updateDisplay();
    // The base reads the title alone; the number belongs with it.
    if (trackNumLabel_) updateAccessibility();
}

void VQUTrackAlbumTableCell::doSubviewLayout() {
    // Sets the title's frame afresh on each pass, so the 10 point shift below does not add up over
    // repeated layouts.
    VQUTrackTableCell::doSubviewLayout();
    const double h = contentView()->bounds().height();
    if (trackNumLabel_) trackNumLabel_->setFrame({0, std::floor((h - 8) * 0.5) + 1, kNumberWidth, 8});
    if (const auto& button = previewPlayButton()) {
        // Beside the number rather than over it, centred on the row (there is no thumbnail).
        const Rect frame = button->view()->frame();
        button->view()->setFrame({kNumberWidth + 6, std::floor((h - frame.height()) * 0.5), frame.width(), frame.height()});
    }
    const auto& title = titleLabel();
    const auto& artist = artistLabel();
    const double titleHeight = std::ceil(title->font()->lineHeight());
    const bool artistShown = !artist->isHidden() && !artist->text().empty();
    const Rect before = title->frame();
    // The title moves up by 9 to make room for the artist, or by 1 when it stands alone. In a
    // content height of 62 with a title height of 17, y is 22.5 - 9 = 13.5 or 22.5 - 1 = 21.5.
    const double y = (h - titleHeight) * 0.5 - (artistShown ? 9 : 1);
    title->setFrame({before.x() + 10, y, before.width() - 10, titleHeight});
    const Rect placed = title->frame();
    // Hangs from the title's final frame, so it must be set after it.
    artist->setFrame({placed.x() + 1, placed.maxY(), placed.width(), 14});
    if (const auto& popularity = popularityView()) {
        Rect frame = popularity->frame();
        popularity->setFrame({placed.x(), frame.y(), frame.width(), frame.height()});
    }
}

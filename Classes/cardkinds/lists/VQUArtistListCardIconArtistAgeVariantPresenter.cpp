/*
 * Lets the base presenter fill the row, then overwrites the subtitle with the age text and widens
 * the title to two lines. preparedArtist() decides whether a row qualifies, here and in the
 * biography variant built on this class.
 */
#include "Classes/cardkinds/lists/VQUArtistListCardIconArtistAgeVariantPresenter.h"

#include "Classes/Model/PeravoArtist.h"
#include "Classes/cards/VQUImageTitleSubtitleAccessoryViewCardRow.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/ui/Label.h"

std::string VQUArtistListCardIconArtistAgeVariantPresenter::ageTextForArtist(const PeravoArtist& artist) {
    const std::string age = VQULocalizedString::artistPageArtistAge() + " " + std::to_string(artist.age());
    if (artist.isAlive()) return age;
    // A missing date is passed on as an empty string, and the brackets and the dash are written
    // all the same.
    return "(" + yearStringFromDateString(artist.startDate().value_or("")) + "-" +
           yearStringFromDateString(artist.endDate().value_or("")) + ") " + age;
}

std::shared_ptr<PeravoArtist>
VQUArtistListCardIconArtistAgeVariantPresenter::preparedArtist(const std::shared_ptr<PeravoItem>& item, const VQUCardRow& row) {
    auto artist = std::dynamic_pointer_cast<PeravoArtist>(item);
    // Stricter than the cast alone: the row's class name must match exactly and the item must also
    // carry the artist type. A row class derived from the artist row that reports its own name is
    // therefore passed over.
    if (!artist || row.className() != kArtistRowClassName || artist->itemType() != PeravoDataTypeArtist) return nullptr;
    return artist;
}

void VQUArtistListCardIconArtistAgeVariantPresenter::prepareRowWithItem(const std::shared_ptr<PeravoItem>& item, VQUCardRow& row,
                                                                        long section, long rowIndex) {
    VQUListCardPresenter::prepareRowWithItem(item, row, section, rowIndex);
    auto artist = preparedArtist(item, row);
    auto* family = dynamic_cast<VQUImageTitleSubtitleAccessoryViewCardRow*>(&row);
    if (!artist || !family) return;
    if (auto label = family->subtitleLabel()) label->setText(ageTextForArtist(*artist));
    family->setTitleAttributes(
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFactory::cardSystemFontSmallTitle(), 2, true, 0));
}

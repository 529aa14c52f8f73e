/*
 * Runs the age variant first, then gives the row one italic extra label with the artist's mini
 * biography. The order matters, since both work on the same row and the later settings win.
 */
#include "Classes/cardkinds/lists/VQUArtistListCardIconArtistAgeBioVariantPresenter.h"

#include "Classes/Model/PeravoArtist.h"
#include "Classes/cards/VQUImageTitleSubtitleAccessoryViewCardRow.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/ui/Label.h"

void VQUArtistListCardIconArtistAgeBioVariantPresenter::prepareRowWithItem(const std::shared_ptr<PeravoItem>& item,
                                                                           VQUCardRow& row, long section, long rowIndex) {
    VQUArtistListCardIconArtistAgeVariantPresenter::prepareRowWithItem(item, row, section, rowIndex);
    auto artist = preparedArtist(item, row);
    auto* family = dynamic_cast<VQUImageTitleSubtitleAccessoryViewCardRow*>(&row);
    // With no biography, or an empty one, the row stays exactly as the age variant left it, third
    // line included.
    if (!artist || !family || !artist->miniBiography() || artist->miniBiography()->empty()) return;
    // The list holds one entry, so the biography's label is the one at index 0.
    family->setOtherLabelAttributes({std::make_shared<VQUSegmentedLabelAttributes>(
        platform::Font::fontWithName("HelveticaNeue-LightItalic", 12), 1, true, 3)});
    if (auto label = family->otherLabelAtIndex(0)) {
        label->setTextColor(VQUIAppearanceFactory::cardSystemColorListRowSubtitle());
        label->setAttributedText(platform::AttributedString(*artist->miniBiography()));
    }
}

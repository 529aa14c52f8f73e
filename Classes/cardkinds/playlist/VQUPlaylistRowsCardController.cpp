/*
 * Gives the playlist cards a common separator and row height, whatever row is asked about.
 */
#include "Classes/cardkinds/playlist/VQUPlaylistRowsCardController.h"

#include "Classes/cardkinds/playlist/VQUPlaylistLargeTitleSubtitleLeftImageCardRow.h"
#include "Classes/ui/VQUIAppearanceFactory.h"

bool VQUPlaylistRowsCardController::cardTableViewConfigureCardRowSeparator(VQUCardTableView&,
                                                                           VQUCardRowSeparatorConfiguration& separator, long,
                                                                           long, Row, Card) {
    separator.separatorColor = VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator();
    separator.separatorStyle = 1;
    separator.separatorInset = {0, 6, 0, 6};
    return true;
}

std::optional<double> VQUPlaylistRowsCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row,
                                                                                        double, Card) {
    // Section and row are ignored, so a load-more row is as tall as a playlist row: 92 points. A
    // card whose rows differ in height has to override this.
    return VQUPlaylistLargeTitleSubtitleLeftImageCardRow::kRowHeight;
}

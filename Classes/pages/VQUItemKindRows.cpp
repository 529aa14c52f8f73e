/*
 * Calls the row classes' own registration in one place, so that rows made by class name can find
 * them; it has to run before lists make such rows, since VQUPeravoTableCell::makeCellOfClass gives
 * a title-only row for a class without a maker.
 */
#include "Classes/pages/VQUItemKindRows.h"

#include "Classes/pages/VQUAlbumImageTextTableCell.h"
#include "Classes/pages/VQUAlbumTableCell.h"
#include "Classes/pages/VQUArtistTableCell.h"
#include "Classes/pages/VQUSearchTermTableCell.h"
#include "Classes/pages/VQUStationTableCell.h"
#include "Classes/pages/VQUTrackAlbumTableCell.h"
#include "Classes/pages/VQUTrackStationTableCell.h"
#include "Classes/pages/VQUTrackTickerTableCell.h"
#include "Classes/pages/VQUUserImageTextTableCell.h"
#include "Classes/pages/VQUUserTableCell.h"
#include "Classes/pages/VQUWebsiteTableCell.h"

// VQUTrackTableCell and VQUVideoTableCell, which cellClassForType also names, are not registered
// here.
void VQUItemKindRows::registerAll() {
    VQUArtistTableCell::registerRowKind();
    VQUAlbumTableCell::registerRowKind();
    VQUUserTableCell::registerRowKind();
    VQUSearchTermTableCell::registerRowKind();
    VQUWebsiteTableCell::registerRowKind();
    VQUStationTableCell::registerRowKind();
    VQUTrackStationTableCell::registerRowKind();
    VQUTrackTickerTableCell::registerRowKind();
    VQUTrackAlbumTableCell::registerRowKind();
    VQUUserImageTextTableCell::registerRowKind();
    VQUAlbumImageTextTableCell::registerRowKind();
}

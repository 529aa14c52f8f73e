/*
 * Appends the play time to the artist; the base first restores the bare artist, so repeated
 * updates don't pile up.
 */
#include "Classes/pages/VQUTrackStationTableCell.h"

#include "Classes/Model/PeravoTrack.h"

void VQUTrackStationTableCell::updateDisplay() {
    VQUTrackTableCell::updateDisplay();
    const auto current = track();
    if (!current) return;
    artistLabel()->setText(artistLabel()->text() + " \u2022 " + current->playTime().value_or(""));
    artistLabel()->sizeToFit();
}

/*
 * Turns a track row into a plain black ticker row: setup() switches off the store button and
 * popularity, and setupSubviews() restyles what the base class has built.
 */
#include "Classes/pages/VQUTrackTickerTableCell.h"

#include "platform/ui/Color.h"

using namespace platform;

void VQUTrackTickerTableCell::setup() {
    VQUTrackTableCell::setup();
    setIsBuyButtonSupportedAtSetup(false);
    setIsPopularityEnabledAtSetup(false);
}

void VQUTrackTickerTableCell::setupSubviews() {
    VQUTrackTableCell::setupSubviews();
    if (const auto& background = backgroundView()) background->setHidden(true);
    setBackgroundColor(Color::blackColor());
    setPopularity(0);
    setIsDisclosureImageHidden(true);
}

/*
 * Rearranges the generic tile into a small icon with a single title line, after the base layout
 * has placed the same views.
 */
#include "Classes/cardkinds/sidescrolling/VQUExternalLinkSideScrollingCollectionViewCell.h"

#include "Classes/net/VQUTransitionImageView.h"

VQUExternalLinkSideScrollingCollectionViewCell::VQUExternalLinkSideScrollingCollectionViewCell(platform::Rect frame)
    : VQUGenericSideScrollingCollectionViewCell(frame) {}

// The subtitle has no place in the 80-point tile: hidden.
void VQUExternalLinkSideScrollingCollectionViewCell::layoutSubviews() {
    VQUGenericSideScrollingCollectionViewCell::layoutSubviews();
    // In an 80-point tile the margins are 18 + 44 + 18, which centres the icon.
    itemImageView()->setFrame({18, 9, 44, 44});
    const auto& title = titleLabel();
    title->setNumberOfLines(1);
    title->setTextAlignment(platform::TextAlignment::Center);
    const double width = std::max(0.0, cellContentView()->bounds().width() - 12);
    // The width leaves 6 points on each side, and the huge height lets the text measure itself
    // freely.
    title->setFrame({6, 62, width, title->text().empty() ? 0 : title->sizeThatFits({width, 1e6}).height});
    subtitleLabel()->setHidden(true);
    tagLabel()->setHidden(true);
}

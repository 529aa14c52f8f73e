/*
 * Shows the text of a search term item in a table row and, on a tap, hands that text and the row's
 * index to the info screen for a search.
 */
#include "Classes/pages/VQUSearchTermTableCell.h"

#include "Classes/Model/PeravoSearchTerm.h"
#include "Classes/pages/InfoViewController.h"

#include <cmath>

using namespace platform;

void VQUSearchTermTableCell::setupSubviews() {
    VQUPeravoTableCell::setupSubviews();
    mainImageView()->setContentMode(ContentMode::ScaleAspectFit);
}

std::shared_ptr<PeravoSearchTerm> VQUSearchTermTableCell::searchTerm() const {
    return std::dynamic_pointer_cast<PeravoSearchTerm>(item());
}

void VQUSearchTermTableCell::setItem(const std::shared_ptr<PeravoItem>& item) {
    if (item == this->item()) return;
    VQUPeravoTableCell::setItem(item);
    auto term = searchTerm();
    label()->setText(term ? term->text().value_or("") : "");
    // Passes no image, so a picture left from the row's earlier item is not kept.
    setCellImage(nullptr);
}

void VQUSearchTermTableCell::doSubviewLayout() {
    VQUPeravoTableCell::doSubviewLayout();
    const Rect content = contentView()->bounds();
    label()->setFrame({20, std::floor((content.height() - 20) * 0.5), content.width() - 24, 20});
}

void VQUSearchTermTableCell::handleCellWasPressed(VQUPeravoTableCell&) {
    auto host = itemListHost();
    // A host that is gone or has another kind of controller ends in null, and the tap does
    // nothing.
    auto* screen = host ? dynamic_cast<InfoViewController*>(host->controller()) : nullptr;
    if (!screen) return;
    const auto index = host->indexOfCell(*this);
    // A row of -1 says that the host did not find this cell.
    screen->performTextSearch(label()->text(), index ? index->row : -1);
}

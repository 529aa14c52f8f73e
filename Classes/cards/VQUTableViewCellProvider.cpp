/*
 * Gives the do-nothing defaults of a cell provider, and the short overloads that forward to the
 * virtual forms with visible set to true.
 */
#include "Classes/cards/VQUTableViewCellProvider.h"

using namespace platform;

VQUTableViewCellProvider::VQUTableViewCellProvider(std::shared_ptr<TableView> tableView) : tableView_(std::move(tableView)) {}

TableViewCellPtr VQUTableViewCellProvider::configuredCellForObject(const std::shared_ptr<void>&, bool) { return nullptr; }

void VQUTableViewCellProvider::configureCell(TableViewCell&, const std::shared_ptr<void>&, bool) {}

double VQUTableViewCellProvider::cellHeightForObject(const std::shared_ptr<void>&) { return 0; }

// The call goes through the virtual form, so a provider that overrides that one serves both.
TableViewCellPtr VQUTableViewCellProvider::configuredCellForObject(const std::shared_ptr<void>& object) {
    return configuredCellForObject(object, true);
}

void VQUTableViewCellProvider::configureCell(TableViewCell& cell, const std::shared_ptr<void>& object) {
    configureCell(cell, object, true);
}

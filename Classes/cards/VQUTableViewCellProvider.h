#pragma once

#include "Classes/cards/VQUTableViewCellProviderDelegate.h"
#include "platform/ui/TableView.h"

#include <memory>

// Makes and fills the cells of a table for the objects of one kind, so a screen's data source can
// hand the cell work to a provider per kind. The base makes no cells: providers override the
// three primitives. The provider keeps its table alive; its delegate is not owned.
class VQUTableViewCellProvider {
public:
    explicit VQUTableViewCellProvider(std::shared_ptr<platform::TableView> tableView);
    virtual ~VQUTableViewCellProvider() = default;

    // Primitives.
    virtual platform::TableViewCellPtr configuredCellForObject(const std::shared_ptr<void>& object, bool visible);
    virtual void configureCell(platform::TableViewCell& cell, const std::shared_ptr<void>& object, bool visible);
    virtual double cellHeightForObject(const std::shared_ptr<void>& object);

    // The same for a visible row.
    platform::TableViewCellPtr configuredCellForObject(const std::shared_ptr<void>& object);
    void configureCell(platform::TableViewCell& cell, const std::shared_ptr<void>& object);

    const std::shared_ptr<platform::TableView>& tableView() const { return tableView_; }
    std::shared_ptr<VQUTableViewCellProviderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUTableViewCellProviderDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    std::shared_ptr<platform::TableView> tableView_;
    std::weak_ptr<VQUTableViewCellProviderDelegate> delegate_;
};

#pragma once

#include "Classes/ui/VQUGlobalUITask.h"

#include <optional>
#include <string>

// Confirms for a moment that an item was added to or removed from the favourites: a progress
// entry of the global task controller shown for 1.5 s. It changes no favourite itself. Tasks of
// this kind may run side by side. Main thread.
class VQUGlobalUITaskBookmarksAlert : public VQUGlobalUITask {
public:
    static constexpr unsigned long kProgressTypeAddedToFavorites = 6;
    static constexpr unsigned long kProgressTypeRemovedFromFavorites = 7;
    static constexpr double kShowTime = 1.5;

    explicit VQUGlobalUITaskBookmarksAlert(bool isAddingToFavorites) : isAddingToFavorites_(isAddingToFavorites) {}
    static std::shared_ptr<VQUGlobalUITaskBookmarksAlert> initForAdding(bool adding) {
        return std::make_shared<VQUGlobalUITaskBookmarksAlert>(adding);
    }

    bool isAddingToFavorites() const { return isAddingToFavorites_; }
    unsigned long progressType() const {
        return isAddingToFavorites_ ? kProgressTypeAddedToFavorites : kProgressTypeRemovedFromFavorites;
    }
    long executionType() const override { return 2; }
    long userInteractionType() const override { return 0; }
    const std::optional<std::string>& progressIdentifier() const { return progressIdentifier_; }

    void start() override;
    void end();

private:
    bool isAddingToFavorites_;
    std::optional<std::string> progressIdentifier_;
};

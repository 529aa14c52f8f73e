#pragma once

#include "Classes/cardkinds/lists/VQUTableListCardController.h"

class VQFRecommendedSongsCardContentDataSource;

// The recommended songs of a track or artist page: three songs unless the server names another
// number, the title opening the full list. Main thread only.
class VQURecommendedSongsCardController : public VQUTableListCardController {
public:
    static constexpr const char* kClassName = "VQURecommendedSongsCardController";
    static constexpr std::uint32_t kDefaultVisibleItems = 3;

    explicit VQURecommendedSongsCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }
    static void install();

protected:
    void configureListCardController(VQFTableListCardControllerConfiguration& configuration) override;
    void prepareCardRow(VQUCardRow& row, long index, const std::shared_ptr<platform::Archivable>& item) override;
    void willDisplayRowAtIndex(long index, const std::shared_ptr<platform::Archivable>& item) override;

private:
    std::shared_ptr<VQFRecommendedSongsCardContentDataSource> songsContent() const;
};

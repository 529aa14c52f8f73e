#pragma once

#include "Classes/cardkinds/pages/VQUQuotedTextCardController.h"

class PeravoAlbum;

// The album review card: the start of the review, opening the review page. Also makes that
// page's HTML.
class VQUAlbumReviewCardController : public VQUQuotedTextCardController {
public:
    static constexpr const char* kClassName = "VQUAlbumReviewCardController";

    using VQUQuotedTextCardController::VQUQuotedTextCardController;
    std::string className() const override { return kClassName; }
    static void install();

    // The page of the album: its name and artist (links when tappable), release line and review.
    static std::string reviewHTMLForAlbum(const PeravoAlbum& album, bool makeAlbumNameTappable);

    std::shared_ptr<PeravoAlbum> album() const;
    std::optional<std::string> quotedText() const override;

protected:
    std::string rowItemName() const override { return "albumReview"; }
    std::string tapDestination() const override { return "albumReview"; }
    void showWholeText() override;
};

#pragma once

#include "Classes/cardkinds/pages/VQUQuotedTextCardController.h"

class PeravoArtist;

// The artist biography card: the start of the biography, opening the biography page. Also
// makes that page's HTML.
class VQUArtistBioCardController : public VQUQuotedTextCardController {
public:
    static constexpr const char* kClassName = "VQUArtistBioCardController";

    using VQUQuotedTextCardController::VQUQuotedTextCardController;
    std::string className() const override { return kClassName; }
    static void install();

    // The page of the artist: name (a link to the artist when tappable), birth place, dates and
    // age, bands or members (five, and the rest behind "see more", unless there are six), and
    // the biography with its short links made the application's own.
    static std::string biographyHTMLForArtist(const PeravoArtist& artist, bool makeArtistNameTappable);

    std::shared_ptr<PeravoArtist> artist() const;
    std::optional<std::string> quotedText() const override;

protected:
    std::string rowItemName() const override { return "biography"; }
    std::string tapDestination() const override { return "artistBiography"; }
    // Only when the artist has a biography with short links.
    void showWholeText() override;
};

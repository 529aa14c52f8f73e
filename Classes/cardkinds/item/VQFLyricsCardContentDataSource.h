#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

class PeravoExternalLink;
class VQFLyricsDetail;

// The content of the lyrics card: the track's lyrics, or a link to a lyrics search page when the
// server has none. Neither is archived.
class VQFLyricsCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFLyricsCardContentDataSource";
    std::string className() const override { return kClassName; }

    void setParsedDataObject(const std::shared_ptr<VQFDataObject>& dataObject) override;

    const std::shared_ptr<VQFLyricsDetail>& lyrics() const { return lyrics_; }
    void setLyrics(std::shared_ptr<VQFLyricsDetail> lyrics) { lyrics_ = std::move(lyrics); }
    const std::shared_ptr<PeravoExternalLink>& lyricsLookupURL() const { return lyricsLookupURL_; }
    void setLyricsLookupURL(std::shared_ptr<PeravoExternalLink> link) { lyricsLookupURL_ = std::move(link); }
    // The page's shared media container object as stored, whatever its kind.
    VQFPageObject mediaContainer() const { return sharedMediaContainer(); }

private:
    std::shared_ptr<VQFLyricsDetail> lyrics_;
    std::shared_ptr<PeravoExternalLink> lyricsLookupURL_;
};

#pragma once

#include <memory>

class PeravoExternalLink;
class VQDMediaContainer;

// What the lyrics card asks of the lyrics row: the page's media container (from which the row's
// lyrics view decides the lyrics type), the lookup link shown when there are no lyrics, and
// whether the active service offers synchronised lyrics. The row class implements it beside
// VQUCardRow. Main thread only.
class VQUVersefallCardRowInterface {
public:
    static constexpr const char* kRowClassName = "VQUVersefallCardRow";
    static constexpr double kEstimatedHeight = 98;
    // 0 nothing to show (the lookup link's title), 1 static lyrics, 2 synchronised lyrics.
    enum LyricsType : long { LyricsTypeNone = 0, LyricsTypeStatic = 1, LyricsTypeVersefall = 2 };

    virtual ~VQUVersefallCardRowInterface() = default;
    virtual void setMediaContainer(const std::shared_ptr<VQDMediaContainer>& container) = 0;
    virtual void setLyricsLookupLink(const std::shared_ptr<PeravoExternalLink>& link) = 0;
    virtual void setIsVersefallAvailable(bool available) = 0;
    virtual long lyricsType() const = 0;
    virtual bool isShowingOMRVersefall() const = 0;
};

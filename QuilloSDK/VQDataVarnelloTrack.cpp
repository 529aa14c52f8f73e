#include "QuilloSDK/VQDataVarnelloTrack.h"

#include "QuilloSDK/VQDataVarnelloAlignedLyrics.h"
#include "QuilloSDK/VQDataVarnelloArtists.h"
#include "QuilloSDK/VQDataVarnelloExternalLinks.h"
#include "QuilloSDK/VQDataVarnelloIds.h"
#include "QuilloSDK/VQDataVarnelloLyricsDetail.h"
#include "QuilloSDK/VQDataVarnelloResyncToken.h"

const QuilloClass& VQDataVarnelloTrack::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloTrack> descriptor(
        "VQDataVarnelloTrack", &QuilloData::classDescriptor(),
        {
            QuilloField::make("trackID", &VQDataVarnelloTrack::setTrackID),
            QuilloField::make("artistID", &VQDataVarnelloTrack::setArtistID),
            QuilloField::make("albumID", &VQDataVarnelloTrack::setAlbumID),
            QuilloField::make("trackName", &VQDataVarnelloTrack::setTrackName),
            QuilloField::make("artistName", &VQDataVarnelloTrack::setArtistName),
            QuilloField::make("artistDisplayName", &VQDataVarnelloTrack::setArtistDisplayName),
            QuilloField::make("albumName", &VQDataVarnelloTrack::setAlbumName),
            QuilloField::make("albumDate", &VQDataVarnelloTrack::setAlbumDate),
            QuilloField::make("albumPrimaryImage", &VQDataVarnelloTrack::setAlbumPrimaryImage),
            QuilloField::make("audioPreviewUrl", &VQDataVarnelloTrack::setAudioPreviewUrl),
            QuilloField::make("videoUrl", &VQDataVarnelloTrack::setVideoUrl),
            QuilloField::make("lyricsProvider", &VQDataVarnelloTrack::setLyricsProvider),
            QuilloField::make("lyricsLinkText", &VQDataVarnelloTrack::setLyricsLinkText),
            QuilloField::make("lyricsLinkUrl", &VQDataVarnelloTrack::setLyricsLinkUrl),
            QuilloField::make("lyricsUrl", &VQDataVarnelloTrack::setLyricsUrl),
            QuilloField::make("purchaseUrl", &VQDataVarnelloTrack::setPurchaseUrl),
            QuilloField::make("socialPostsCount", &VQDataVarnelloTrack::setSocialPostsCount),
            QuilloField::make("socialPostsAvailable", &VQDataVarnelloTrack::setSocialPostsAvailable),
            QuilloField::make("socialPostsLines", &VQDataVarnelloTrack::setSocialPostsLines),
            QuilloField::make("spotifyID", &VQDataVarnelloTrack::setSpotifyID),
            QuilloField::make("rdioID", &VQDataVarnelloTrack::setRdioID),
            QuilloField::make("omrFingerprintID", &VQDataVarnelloTrack::setOmrFingerprintID),
            QuilloField::make("versefallID", &VQDataVarnelloTrack::setVersefallID),
            QuilloField::make("versefallOffsetMs", &VQDataVarnelloTrack::setVersefallOffsetMs),
            QuilloField::make("versefallFingerprintID", &VQDataVarnelloTrack::setVersefallFingerprintID),
            QuilloField::make("artists", &VQDataVarnelloTrack::setArtists),
            QuilloField::make("ids", &VQDataVarnelloTrack::setIds),
            QuilloField::make("lyricsDetail", &VQDataVarnelloTrack::setLyricsDetail),
            QuilloField::make("externalLinks", &VQDataVarnelloTrack::setExternalLinks),
            QuilloField::make("alignedLyrics", &VQDataVarnelloTrack::setAlignedLyrics),
            QuilloField::make("resyncToken", &VQDataVarnelloTrack::setResyncToken),
        });
    return descriptor;
}

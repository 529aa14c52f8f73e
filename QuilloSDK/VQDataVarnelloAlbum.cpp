#include "QuilloSDK/VQDataVarnelloAlbum.h"

#include "QuilloSDK/VQDataVarnelloExternalLinks.h"
#include "QuilloSDK/VQDataVarnelloTracks.h"

const QuilloClass& VQDataVarnelloAlbum::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloAlbum> descriptor(
        "VQDataVarnelloAlbum", &QuilloData::classDescriptor(),
        {
            QuilloField::make("date", &VQDataVarnelloAlbum::setDate),
            QuilloField::make("albumID", &VQDataVarnelloAlbum::setAlbumID),
            QuilloField::make("artistID", &VQDataVarnelloAlbum::setArtistID),
            QuilloField::make("albumName", &VQDataVarnelloAlbum::setAlbumName),
            QuilloField::make("artistName", &VQDataVarnelloAlbum::setArtistName),
            QuilloField::make("artistPrimaryImage", &VQDataVarnelloAlbum::setArtistPrimaryImage),
            QuilloField::make("albumPrimaryImage", &VQDataVarnelloAlbum::setAlbumPrimaryImage),
            QuilloField::make("review", &VQDataVarnelloAlbum::setReview),
            QuilloField::make("lyricsUrl", &VQDataVarnelloAlbum::setLyricsUrl),
            QuilloField::make("tracks", &VQDataVarnelloAlbum::setTracks),
            QuilloField::make("externalLinks", &VQDataVarnelloAlbum::setExternalLinks),
        });
    return descriptor;
}

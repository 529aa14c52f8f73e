#include "QuilloSDK/VQDataVarnelloArtist.h"

#include "QuilloSDK/VQDataVarnelloExternalLinks.h"

const QuilloClass& VQDataVarnelloArtist::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloArtist> descriptor(
        "VQDataVarnelloArtist", &QuilloData::classDescriptor(),
        {
            QuilloField::make("artistID", &VQDataVarnelloArtist::setArtistID),
            QuilloField::make("artistName", &VQDataVarnelloArtist::setArtistName),
            QuilloField::make("biography", &VQDataVarnelloArtist::setBiography),
            QuilloField::make("albumCount", &VQDataVarnelloArtist::setAlbumCount),
            QuilloField::make("artistPrimaryImage", &VQDataVarnelloArtist::setArtistPrimaryImage),
            QuilloField::make("fansCount", &VQDataVarnelloArtist::setFansCount),
            QuilloField::make("topSongCount", &VQDataVarnelloArtist::setTopSongCount),
            QuilloField::make("similarArtistCount", &VQDataVarnelloArtist::setSimilarArtistCount),
            QuilloField::make("hasSocialChannels", &VQDataVarnelloArtist::setHasSocialChannels),
            QuilloField::make("hasTwitterSocial", &VQDataVarnelloArtist::setHasTwitterSocial),
            QuilloField::make("hasFacebookSocial", &VQDataVarnelloArtist::setHasFacebookSocial),
            QuilloField::make("purchaseUrl", &VQDataVarnelloArtist::setPurchaseUrl),
            QuilloField::make("birthDate", &VQDataVarnelloArtist::setBirthDate),
            QuilloField::make("birthPlace", &VQDataVarnelloArtist::setBirthPlace),
            QuilloField::make("deathDate", &VQDataVarnelloArtist::setDeathDate),
            QuilloField::make("deathPlace", &VQDataVarnelloArtist::setDeathPlace),
            QuilloField::make("artistType", &VQDataVarnelloArtist::setArtistType),
            QuilloField::make("associatedMembersUrl", &VQDataVarnelloArtist::setAssociatedMembersUrl),
            QuilloField::make("videoUrl", &VQDataVarnelloArtist::setVideoUrl),
            QuilloField::make("lyricsUrl", &VQDataVarnelloArtist::setLyricsUrl),
            QuilloField::make("popularityScore", &VQDataVarnelloArtist::setPopularityScore),
            QuilloField::make("externalLinks", &VQDataVarnelloArtist::setExternalLinks),
        });
    return descriptor;
}

#include "QuilloSDK/VQDataVarnelloArtistNameGroup.h"

#include "QuilloSDK/VQDataVarnelloTracks.h"

const QuilloClass& VQDataVarnelloArtistNameGroup::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloArtistNameGroup> descriptor(
        "VQDataVarnelloArtistNameGroup", &QuilloData::classDescriptor(),
        {
            QuilloField::make("artistName", &VQDataVarnelloArtistNameGroup::setArtistName),
            QuilloField::make("tracks", &VQDataVarnelloArtistNameGroup::setTracks),
        });
    return descriptor;
}

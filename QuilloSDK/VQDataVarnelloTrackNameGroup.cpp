#include "QuilloSDK/VQDataVarnelloTrackNameGroup.h"

#include "QuilloSDK/VQDataVarnelloArtistNameGroup.h"

const QuilloClass& VQDataVarnelloTrackNameGroup::classDescriptor() {
    static const QuilloClassOf<VQDataVarnelloTrackNameGroup> descriptor(
        "VQDataVarnelloTrackNameGroup", &QuilloData::classDescriptor(),
        {
            QuilloField::make("trackName", &VQDataVarnelloTrackNameGroup::setTrackName),
            QuilloField::make("artistNameGroup", &VQDataVarnelloTrackNameGroup::setArtistNameGroup),
        });
    return descriptor;
}

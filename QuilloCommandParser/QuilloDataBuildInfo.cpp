#include "QuilloCommandParser/QuilloDataBuildInfo.h"

const QuilloClass& QuilloDataBuildInfo::classDescriptor() {
    static const QuilloClassOf<QuilloDataBuildInfo> descriptor(
        "QuilloDataBuildInfo", &QuilloData::classDescriptor(),
        {
            QuilloField::make("user", &QuilloDataBuildInfo::setUser),
            QuilloField::make("date", &QuilloDataBuildInfo::setDate),
            QuilloField::make("machine", &QuilloDataBuildInfo::setMachine),
            QuilloField::make("SVNRevision", &QuilloDataBuildInfo::setSVNRevision),
            QuilloField::make("SVNBranch", &QuilloDataBuildInfo::setSVNBranch),
            QuilloField::make("buildNumber", &QuilloDataBuildInfo::setBuildNumber),
            QuilloField::make("kind", &QuilloDataBuildInfo::setKind),
            QuilloField::make("variant", &QuilloDataBuildInfo::setVariant),
        });
    return descriptor;
}

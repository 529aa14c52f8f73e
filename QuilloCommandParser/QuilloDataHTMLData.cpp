#include "QuilloCommandParser/QuilloDataHTMLData.h"

#include "QuilloCommandParser/QuilloDataHTMLDataHTMLHead.h"

const QuilloClass& QuilloDataHTMLData::classDescriptor() {
    static const QuilloClassOf<QuilloDataHTMLData> descriptor(
        "QuilloDataHTMLData", &QuilloData::classDescriptor(),
        {
            QuilloField::make("HTMLHead", &QuilloDataHTMLData::setHTMLHead),
            QuilloField::make("smallScreenHTML", &QuilloDataHTMLData::setSmallScreenHTML),
            QuilloField::make("largeScreenHTML", &QuilloDataHTMLData::setLargeScreenHTML),
            QuilloField::make("smallScreenURL", &QuilloDataHTMLData::setSmallScreenURL),
            QuilloField::make("largeScreenURL", &QuilloDataHTMLData::setLargeScreenURL),
        });
    return descriptor;
}

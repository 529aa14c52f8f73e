#include "QuilloCommandParser/QuilloDataHTMLDataHTMLHead.h"

const QuilloClass& QuilloDataHTMLDataHTMLHead::classDescriptor() {
    static const QuilloClassOf<QuilloDataHTMLDataHTMLHead> descriptor(
        "QuilloDataHTMLDataHTMLHead", &QuilloData::classDescriptor(),
        {
            QuilloField::make("CSS", &QuilloDataHTMLDataHTMLHead::setCSS),
            QuilloField::make("JS", &QuilloDataHTMLDataHTMLHead::setJS),
        });
    return descriptor;
}

#include "QuilloCommandParser/QuilloDataHints.h"

#include "QuilloCommandParser/QuilloDataHintsSpoken.h"
#include "QuilloCommandParser/QuilloDataHintsWritten.h"

const QuilloClass& QuilloDataHints::classDescriptor() {
    static const QuilloClassOf<QuilloDataHints> descriptor("QuilloDataHints", &QuilloData::classDescriptor(),
                                                           {
                                                               QuilloField::make("spoken", &QuilloDataHints::setSpoken),
                                                               QuilloField::make("written", &QuilloDataHints::setWritten),
                                                           });
    return descriptor;
}

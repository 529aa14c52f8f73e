/*
 * Describes a class with an empty field table, leaving no setters to bind.
 */
#include "QuilloCommandParser/QuilloDataPreview.h"

const QuilloClass& QuilloDataPreview::classDescriptor() {
    static const QuilloClassOf<QuilloDataPreview> descriptor("QuilloDataPreview", &QuilloData::classDescriptor(), {});
    return descriptor;
}

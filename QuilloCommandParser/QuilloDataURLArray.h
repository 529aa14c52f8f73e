/*
 * Gives URL lists their own class on top of QuilloDataArray, with inherited constructors and a
 * separate descriptor.
 */
#pragma once

#include "QuilloCommandParser/QuilloDataArray.h"

// A list of URLs.
class VQ_EXPORT QuilloDataURLArray : public QuilloDataArray {
public:
    using QuilloDataArray::QuilloDataArray;

    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }
};

/*
 * Gives text lists a class of their own, so a setter taking a pointer to it yields a List field.
 */
#pragma once

#include "QuilloCommandParser/QuilloDataArray.h"

// A list of texts.
class VQ_EXPORT QuilloDataStringArray : public QuilloDataArray {
public:
    using QuilloDataArray::QuilloDataArray;

    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }
};

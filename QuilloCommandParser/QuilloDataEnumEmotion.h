#pragma once

#include "QuilloCommandParser/QuilloDataEnum.h"

// The emotion a response is spoken with.
class VQ_EXPORT QuilloDataEnumEmotion : public QuilloDataEnum {
public:
    using QuilloDataEnum::QuilloDataEnum;

    static const QuilloDataEnum& descriptor();
    static std::int64_t valueForString(const std::string& text) { return descriptor().value(text); }
};

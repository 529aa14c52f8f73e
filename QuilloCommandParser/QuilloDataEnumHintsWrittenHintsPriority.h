#pragma once

#include "QuilloCommandParser/QuilloDataEnum.h"

// The priority of a written hint.
class VQ_EXPORT QuilloDataEnumHintsWrittenHintsPriority : public QuilloDataEnum {
public:
    using QuilloDataEnum::QuilloDataEnum;

    static const QuilloDataEnum& descriptor();
    static std::int64_t valueForString(const std::string& text) { return descriptor().value(text); }
};

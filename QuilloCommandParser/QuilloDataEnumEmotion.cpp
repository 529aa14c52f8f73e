#include "QuilloCommandParser/QuilloDataEnumEmotion.h"

const QuilloDataEnum& QuilloDataEnumEmotion::descriptor() {
    static const QuilloDataEnumEmotion descriptor({{"None", 0}, {"Neutral", 1}, {"Happy", 2}, {"Sad", 3}, {"Angry", 4}});
    return descriptor;
}

/*
 * Pairs a count with a shared list of choices, starting at 0 and null; the two are stored
 * independently, so the count is not checked against the list's length.
 */
#pragma once

#include "QuilloCommandParser/QuilloData.h"

class QuilloDataQuilloServerDisambiguationChoiceDataArray;

class VQ_EXPORT QuilloDataQuilloServerDisambiguation : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    std::uint64_t numToShow() const { return numToShow_; }
    void setNumToShow(std::uint64_t value) { numToShow_ = value; }
    /* Test for null before use; an absent list is not an empty one. */
    const std::shared_ptr<QuilloDataQuilloServerDisambiguationChoiceDataArray>& choiceData() const { return choiceData_; }
    void setChoiceData(std::shared_ptr<QuilloDataQuilloServerDisambiguationChoiceDataArray> value) {
        choiceData_ = std::move(value);
    }

private:
    std::uint64_t numToShow_ = 0;
    std::shared_ptr<QuilloDataQuilloServerDisambiguationChoiceDataArray> choiceData_;
};

/*
 * Checks how the spotter's model data is read, stored and written: log scores, the senone map, the
 * senone priors and the delta normalisation tables. Input is built in memory as text or raw bytes,
 * so no test here depends on a data file. Parsers report through an int, 0 for success, and much
 * of their stderr text is captured and compared too. The failure tables give every row a new
 * object, so a half-read result cannot leak into the next row.
 */
#include "library/PhraseSpotter/DbnModelDefinition.h"
#include "library/PhraseSpotter/LogAscr.h"
#include "library/PhraseSpotter/MelDeltasNorm.h"
#include "library/PhraseSpotter/SenonePrior.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds a file head: four magic bytes, then each integer's bytes in the host's own order. The
// magic must have at least four characters, as exactly four are copied.
std::string binary(const char* magic, std::initializer_list<std::int32_t> ints) {
    std::string out(magic, 4);
    for (std::int32_t v : ints) out.append(reinterpret_cast<const char*>(&v), 4);
    return out;
}

void appendTagged(std::string& out, char tag, std::initializer_list<std::int32_t> ints) {
    out.push_back(tag);
    for (std::int32_t v : ints) out.append(reinterpret_cast<const char*>(&v), 4);
}

std::vector<int> mapOf(const DbnModelDefinition& d) { return std::vector<int>(d.map(), d.map() + d.mapLength()); }

} // namespace

TEST(LogAscr, KnownScoresAndUndefinedInputs) {
    EXPECT_EQ(log_ascr(1.0f), 0);
    EXPECT_EQ(log_ascr(0.5f), -2310);
    EXPECT_EQ(log_ascr(0.0f), LogAscr::LOGPROB_ZERO);
    EXPECT_EQ(log_ascr(-1.0f), LogAscr::LOGPROB_ZERO);
    // Scores are scaled logarithms cut to integers: ln(1e-30) is about 99.7 times ln(0.5), and
    // -230293 is about 99.7 times -2310.
    EXPECT_EQ(log_ascr(1e-30f), -230293);
    EXPECT_EQ(log_ascr(std::numeric_limits<float>::quiet_NaN()), LogAscr::LOGPROB_ZERO);
    EXPECT_EQ(log_ascr(INFINITY), log_ascr(FLT_MAX));
    EXPECT_LT(log_ascr(FLT_MAX), 300000);
    EXPECT_EQ(LogAscr::LOGPROB_ZERO, static_cast<int>(0xC8000000u));
    const auto& table = LogAscr::inst().add_tbl();
    ASSERT_EQ(LogAscr::inst().add_tbl_size(), 29356);
    EXPECT_EQ(table[0], 2311);
    EXPECT_EQ(table[1], 2310);
    EXPECT_EQ(table.back(), 0);
}

TEST(DbnModelDefinition, TextVersionsOneAndTwo) {
    DbnModelDefinition v1;
    // Version 1 gives a filler section its first senone and a triphones section a count and a
    // base. Here the fillers take 0 to 2 and the triphones 3 to 6, in file order.
    std::istringstream text1("dbn_model_def 1.0 filler 0 triphones 4 3");
    testing::internal::CaptureStderr();
    ASSERT_EQ(v1.deserializeAscii(text1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(v1.triphoneSenones(), 4);
    EXPECT_EQ(v1.fillerSenones(), 3);
    EXPECT_EQ(mapOf(v1), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_FLOAT_EQ(v1.version(), 1.0f);

    DbnModelDefinition v2;
    // Version 2 gives an inclusive range, so 0 to 3 means 3 - 0 + 1 = 4 triphone senones.
    std::istringstream text2("dbn_model_def 2.0 senones 0 3");
    ASSERT_EQ(v2.deserializeAscii(text2), 0);
    EXPECT_FLOAT_EQ(v2.version(), 2.0f);
    EXPECT_EQ(v2.triphoneSenones(), 4);
    EXPECT_EQ(v2.fillerSenones(), 0);
    EXPECT_EQ(mapOf(v2), (std::vector<int>{0, 1, 2, 3}));

    DbnModelDefinition defaults;
    // initDefault counts as a triphones section already seen, so the later section is refused. The
    // refusal leaves the 5 senones in place, and the filler-only text is then accepted because a
    // triphone count is already there.
    defaults.initDefault(5);
    std::istringstream again("dbn_model_def 1.0 triphones 2 0");
    testing::internal::CaptureStderr();
    EXPECT_EQ(defaults.deserializeAscii(again), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: DbnModelDefinition: multiple 'triphones' sections in file?\n");
    std::istringstream fillersOnly("dbn_model_def 1.0 filler 7");
    ASSERT_EQ(defaults.deserializeAscii(fillersOnly), 0);
    EXPECT_EQ(defaults.triphoneSenones(), 5);
}

TEST(DbnModelDefinition, TextErrorsAndRefusedCounts) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The sums must be formed in more than 32 bits: 2147483647 + 3 would wrap, and the range
    // -2147483648 to 2147483647 holds 4294967296 values. A range whose end lies below its start, 3
    // -> 0, is refused with a different message.
    const Case cases[] = {
        {"dbn_model_dfe 1.0", "ERROR: DbnModelDefinition: expecting 'dbn_model_def' but found 'dbn_model_dfe'\n"},
        {"dbn_model_def 3.0", "ERROR: DbnModelDefinition: unexpected version number: 3.0\n"},
        {"dbn_model_def 1.0", "ERROR: DbnModelDefinition: number of triphone senones not specified\n"},
        {"dbn_model_def 1.0 triphones 4 0 bogus", "ERROR: DbnModelDefinition: unexpected token: bogus\n"},
        {"dbn_model_def 2.0 senones 3 0", "ERROR: DbnModelDefinition V2: invalid range for a type 'senones': 3 -> 0\n"},
        {"dbn_model_def 2.0 phones 0 3", "ERROR: DbnModelDefinition V2: Dbn Model Def version 2.0 expecting with "
                                         "'fillers' or 'senones', not: phones\n"},
        // Counts from the file are checked before anything is sized by them.
        {"dbn_model_def 1.0 triphones -5 0", "ERROR: DbnModelDefinition: range out of bounds: 0 + -5\n"},
        {"dbn_model_def 1.0 triphones 2000000000 0", "ERROR: DbnModelDefinition: range out of bounds: 0 + 2000000000\n"},
        {"dbn_model_def 1.0 filler 2147483647", "ERROR: DbnModelDefinition: range out of bounds: 2147483647 + 3\n"},
        {"dbn_model_def 2.0 senones -2147483648 2147483647",
         "ERROR: DbnModelDefinition: range out of bounds: -2147483648 + 4294967296\n"},
    };
    for (const Case& c : cases) {
        DbnModelDefinition d;
        std::istringstream in(c.text);
        // The test library allows one stderr capture at a time, so each must be closed by
        // GetCapturedStderr before the next.
        testing::internal::CaptureStderr();
        EXPECT_EQ(d.deserializeAscii(in), 1) << c.text;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.text;
    }
    DbnModelDefinition noFillers;
    std::istringstream in("dbn_model_def 1.0 triphones 4 0");
    testing::internal::CaptureStderr();
    EXPECT_EQ(noFillers.deserializeAscii(in), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: DbnModelDefinition: no filler senones specified in dbn model def file\n");
}

TEST(DbnModelDefinition, BinaryRecordsReadThroughTheText) {
    // After the magic come the version, 1, and the number of filler groups, 2. Each f record holds
    // a group's first senone and stands for three in a row, so 10 gives 10 to 12; the t record
    // holds count 4 and base 0.
    std::string file = binary("NNMD", {1, 2});
    appendTagged(file, 'f', {10});
    appendTagged(file, 'f', {20});
    appendTagged(file, 't', {4, 0});
    DbnModelDefinition d;
    std::istringstream in(file);
    ASSERT_EQ(d.deserialize(in), 0);
    EXPECT_EQ(mapOf(d), (std::vector<int>{10, 11, 12, 20, 21, 22, 0, 1, 2, 3}));
    EXPECT_EQ(d.fillerSenones(), 6);

    struct Case {
        std::string bytes;
        int code;
    };
    // The return code tells how far reading got: 2 for the magic, 3 for the version, 4 for the
    // group count or a group, 5 for the triphone tag and 6 for its values.
    std::string badGroup = binary("NNMD", {1, 1});
    appendTagged(badGroup, 'x', {0});
    std::string noTriphones = binary("NNMD", {1, 0});
    std::string badTriphones = binary("NNMD", {1, 0});
    appendTagged(badTriphones, 'q', {1, 0});
    std::string shortTriphones = binary("NNMD", {1, 0});
    // The tag is right but a single byte follows where eight are needed, so reading fails on the
    // values and not on the tag.
    shortTriphones += "t\x01";
    const Case cases[] = {
        {"NNM", 2},
        {"XXMD", 2},
        {binary("NNMD", {2}), 3},
        {binary("NNMD", {1}), 4},
        {binary("NNMD", {1, -1}), 4},
        {binary("NNMD", {1, 1000000000}), 4},
        {badGroup, 4},
        {noTriphones, 5},
        {badTriphones, 5},
        {shortTriphones, 6},
    };
    for (const Case& c : cases) {
        DbnModelDefinition bad;
        std::istringstream bytes(c.bytes);
        EXPECT_EQ(bad.deserializeBinary(bytes), c.code);
    }
    DbnModelDefinition neither;
    std::istringstream junk("junk");
    testing::internal::CaptureStderr();
    EXPECT_EQ(neither.deserialize(junk), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: could not open dbn model def (binary rc = 2)\n"),
              std::string::npos);
}

TEST(SenonePrior, TextFloorsZerosAndLogs) {
    SenonePrior priors;
    std::istringstream in("senone_priors\n3\n0 0.5\n1 0\n2 0.25\n");
    testing::internal::CaptureStderr();
    ASSERT_EQ(priors.deserialize(in), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "info: SenonePrior: number of senones floored to 1e-06 = 1\n");
    ASSERT_EQ(priors.count(), 3);
    EXPECT_EQ(priors.priors()[1], 1e-6f);
    EXPECT_EQ(priors.logPriors()[0], -2310);
    EXPECT_TRUE(priors.ownsPriors());

    struct Case {
        const char* text;
        int code;
    };
    // An unreadable, negative or oversized count shares code 3, so the oversized one is refused
    // before its missing entries could give code 4. Code 5 is for an index that does not fit: 5
    // among two entries.
    const Case cases[] = {
        {"", 1},
        {"priors\n1\n0 1\n", 2},
        {"senone_priors\nx", 3},
        {"senone_priors\n-1\n", 3},
        {"senone_priors\n99999999\n0 1\n", 3},
        {"senone_priors\n2\n0 1\n", 4},
        {"senone_priors\n2\n0 1\n5 1\n", 5},
    };
    for (const Case& c : cases) {
        SenonePrior bad;
        std::istringstream text(c.text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(bad.deserializeAscii(text), c.code) << c.text;
        testing::internal::GetCapturedStderr();
    }
    SenonePrior defaults;
    defaults.initDefault(4);
    EXPECT_EQ(defaults.logPriors(), std::vector<int>(4, LogAscr::LOGPROB_ZERO));
}

TEST(SenonePrior, BinaryValuesPassThroughSixDigits) {
    std::string file = binary("NNSP", {2});
    // The first value has more digits than survive: it comes back as 0.123457, rounded to six
    // significant digits, while 0.5 is short enough to return unchanged.
    const float values[2] = {0.123456789f, 0.5f};
    file.append(reinterpret_cast<const char*>(values), sizeof values);
    SenonePrior priors;
    std::istringstream in(file);
    testing::internal::CaptureStderr();
    ASSERT_EQ(priors.deserialize(in), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(priors.priors()[0], 0.123457f);
    EXPECT_EQ(priors.priors()[1], 0.5f);

    for (const std::string& bad :
         {std::string("NNS"), binary("NNSP", {}), binary("NNSP", {-3}), binary("NNSP", {5}), binary("NNSP", {2000000000})}) {
        SenonePrior p;
        std::istringstream bytes(bad);
        EXPECT_NE(p.deserializeBinary(bytes), 0);
    }
}

TEST(MelDeltasNorm, ViewsCopiesAndText) {
    std::vector<float> minima(120), norms(120);
    for (int i = 0; i < 120; ++i) minima[i] = -0.5f * i, norms[i] = 1.0f / (i + 1);
    MelDeltasNorm viewed;
    viewed.setDeltasMinVals(minima.data(), 120);
    viewed.setDeltasNormVals(norms.data(), 120);
    EXPECT_FALSE(viewed.ownsArrays());
    EXPECT_EQ(viewed.minima(), minima.data());

    std::stringstream text;
    ASSERT_EQ(viewed.serialize(text), 0);
    MelDeltasNorm read;
    ASSERT_EQ(read.deserialize(text), 0);
    EXPECT_TRUE(read.ownsArrays());
    for (int i = 0; i < 120; ++i) {
        EXPECT_FLOAT_EQ(read.minima()[i], minima[i]);
        // Multiples of 0.5 have short decimal forms, but a value such as 1/3 is rounded in the
        // text, so the norms get a relative tolerance.
        EXPECT_NEAR(read.norms()[i], norms[i], norms[i] * 1e-5);
    }
    std::istringstream shortText("1 2 3");
    MelDeltasNorm truncated;
    EXPECT_EQ(truncated.deserialize(shortText), 1);
    MelDeltasNorm empty;
    std::ostringstream out;
    EXPECT_EQ(empty.serialize(out), 1);

    MelDeltasNorm copied;
    // Assigning from an object that only views its tables makes a deep copy, so copied does not
    // depend on the two vectors.
    copied = viewed;
    EXPECT_TRUE(copied.ownsArrays());
    EXPECT_NE(copied.minima(), minima.data());
    EXPECT_EQ(copied.minima()[7], minima[7]);
    testing::internal::CaptureStderr();
    copied.copyDeltasMinVals(minima.data(), 119);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: MelDeltasNorm::copyDeltasMinVals: len = 119\n");
    // The minima go in as norms on purpose: entry 7 becomes -3.5 in the copy while norms[7] stays
    // 0.125, so the write went to the copy's own storage.
    copied.copyDeltasNormVals(minima.data(), 120);
    EXPECT_EQ(copied.norms()[7], minima[7]);
    EXPECT_EQ(norms[7], 1.0f / 8); // the viewed array is never written
}

/*
 * Builds the output-to-class map and the two class counts, from a constant table, as an identity
 * map, or from a stream. The stream readers meet in appendRange, which checks a range of class ids
 * and adds it to ownedMap_, so the order of sections in the input is the order of the network
 * outputs. Binary input is first rewritten as version 1.0 text and then parsed like any other
 * text. map_ points either into ownedMap_ or at the caller's table, and ownsMap_ tells which.
 */
#include "library/PhraseSpotter/DbnModelDefinition.h"

#include "library/PhraseSpotter/ModelReaderLimits.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

void DbnModelDefinition::setModelDef(int triphoneSenones, int fillerSenones, const int* map, int mapLength) {
    ownedMap_.clear();
    triphoneSenones_ = triphoneSenones;
    fillerSenones_ = fillerSenones;
    ownsMap_ = false;
    // Only the pointer is kept, so the caller's table must outlive this object or the next change
    // of map.
    map_ = map;
    mapLength_ = mapLength;
}

void DbnModelDefinition::initDefault(int n) {
    triphoneSenones_ = n;
    fillerSenones_ = 0;
    ownedMap_.resize(n);
    // For n = 4 the map is 0, 1, 2, 3. n must not be negative, as it becomes the vector's size.
    for (int i = 0; i < n; ++i) ownedMap_[i] = i;
    ownsMap_ = true;
    map_ = ownedMap_.data();
    mapLength_ = n;
}

bool DbnModelDefinition::appendRange(long long first, long long count) {
    // Ranges come from the file: refuse negative counts, ids outside int and maps beyond the limit.
    const long long last = first + count - 1;
    // The arithmetic is in long long, so an int start plus an int count cannot overflow before the
    // test. A refused range leaves the map as it was.
    if (count < 0 || static_cast<long long>(ownedMap_.size()) + count > kMaxModelEntries || first < INT_MIN || last > INT_MAX) {
        std::cerr << "ERROR: DbnModelDefinition: range out of bounds: " << first << " + " << count << "\n";
        return false;
    }
    for (long long id = first; id <= last; ++id) ownedMap_.push_back(static_cast<int>(id));
    ownsMap_ = true;
    // Taken again after each range, because push_back may have moved the storage.
    map_ = ownedMap_.data();
    mapLength_ = static_cast<int>(ownedMap_.size());
    return true;
}

int DbnModelDefinition::deserialize(std::istream& in) {
    const int binary = deserializeBinary(in);
    if (binary == 0) return 0;
    // The binary attempt has consumed bytes and may have set failbit, which would make seekg fail,
    // so the state is cleared first. The stream must be seekable, with the definition at its very
    // start.
    in.clear();
    in.seekg(0);
    if (deserializeAscii(in) == 0) return 0;
    std::cerr << "ERROR: could not open dbn model def (binary rc = " << binary << ")\n";
    return 1;
}

int DbnModelDefinition::deserializeAscii(std::istream& in) {
    ownedMap_.clear();
    ownsMap_ = true;
    map_ = nullptr;
    mapLength_ = 0;

    std::string token;
    in >> token;
    if (token != "dbn_model_def") {
        std::cerr << "ERROR: DbnModelDefinition: expecting '"
                  << "dbn_model_def"
                  << "' but found '" << token << "'\n";
        return 1;
    }
    std::string version;
    in >> version;
    if (version == "2.0") return parseV2(in);
    if (version != "1.0") {
        std::cerr << "ERROR: DbnModelDefinition: unexpected version number: " << version << "\n";
        return 1;
    }
    version_ = 1.0f;

    for (;;) {
        // Running out of tokens is the normal end of the file; only then can a missing section be
        // noticed.
        if (!(in >> token)) {
            if (triphoneSenones_ == 0) {
                std::cerr << "ERROR: DbnModelDefinition: number of triphone senones not specified\n";
                return 1;
            }
            if (fillerSenones_ == 0)
                std::cerr << "Warning: DbnModelDefinition: no filler senones specified in dbn model def file\n";
            return 0;
        }
        if (token == "triphones") {
            if (triphoneSenones_ != 0) {
                std::cerr << "ERROR: DbnModelDefinition: multiple 'triphones' sections in file?\n";
                return 1;
            }
            int count = 0, first = 0;
            // The count comes before the first id: "triphones 4 6" adds 6, 7, 8, 9.
            if (!(in >> count >> first)) {
                std::cerr << "ERROR: DbnModelDefinition: bad 'triphones' section\n";
                return 1;
            }
            if (!appendRange(first, count)) return 1;
            triphoneSenones_ = count;
        } else if (token == "filler") {
            int first = 0;
            if (!(in >> first)) {
                std::cerr << "ERROR: DbnModelDefinition: bad 'filler' section\n";
                return 1;
            }
            // A filler line names only its first id and always adds three: "filler 0" adds 0, 1,
            // 2.
            if (!appendRange(first, 3)) return 1;
            fillerSenones_ += 3;
        } else {
            std::cerr << "ERROR: DbnModelDefinition: unexpected token: " << token << "\n";
            return 1;
        }
    }
}

// Expects deserializeAscii to have emptied the map and read the header. Sections may repeat, and
// their counts add up.
int DbnModelDefinition::parseV2(std::istream& in) {
    std::string type;
    for (;;) {
        if (!(in >> type)) {
            version_ = 2.0f;
            return 0;
        }
        long long a = 0, b = 0;
        int first = 0, last = 0;
        if (!(in >> first >> last)) {
            std::cerr << "ERROR: DbnModelDefinition V2: missing range for a type '" << type << "'\n";
            return 1;
        }
        a = first;
        b = last;
        if (b < a) {
            std::cerr << "ERROR: DbnModelDefinition V2: invalid range for a type '" << type << "': " << a << " -> " << b << "\n";
            return 1;
        }
        // Both ends are included, unlike the count and start of version 1.0: "senones 3 6" is 4
        // classes. Widening to long long first keeps a range across all of int from overflowing.
        const long long count = b - a + 1;
        if (type == "fillers") {
            if (!appendRange(a, count)) return 1;
            fillerSenones_ += static_cast<int>(count);
        } else if (type == "senones") {
            if (!appendRange(a, count)) return 1;
            triphoneSenones_ += static_cast<int>(count);
        } else {
            std::cerr << "ERROR: DbnModelDefinition V2: Dbn Model Def version 2.0 expecting with 'fillers' or "
                         "'senones', not: "
                      << type << "\n";
            return 1;
        }
    }
}

// Each failing stage has its own return code, which deserialize prints. Integers are read in the
// host's byte order.
int DbnModelDefinition::deserializeBinary(std::istream& in) {
    char magic[4];
    if (!in.read(magic, 4) || std::memcmp(magic, "NNMD", 4) != 0) return 2;
    std::int32_t version = 0;
    if (!in.read(reinterpret_cast<char*>(&version), sizeof version) || version != 1) return 3;
    std::int32_t groups = 0;
    if (!in.read(reinterpret_cast<char*>(&groups), sizeof groups) || groups < 0) return 4;

    // The records become the version 1.0 text, read by the text reader.
    std::ostringstream text;
    text << "dbn_model_def\n1.0\n";
    for (std::int32_t g = 0; g < groups; ++g) {
        char tag = 0;
        std::int32_t first = 0;
        if (!in.get(tag) || tag != 'f' || !in.read(reinterpret_cast<char*>(&first), sizeof first)) return 4;
        text << "filler " << first << "\n";
        // Stops a huge group count from growing the text without bound; each group stands for
        // three map entries.
        if (static_cast<std::int64_t>(g + 1) * 3 > kMaxModelEntries) return 4;
    }
    char tag = 0;
    if (!in.get(tag) || tag != 't') return 5;
    std::int32_t count = 0, first = 0;
    if (!in.read(reinterpret_cast<char*>(&count), sizeof count) || !in.read(reinterpret_cast<char*>(&first), sizeof first))
        return 6;
    // Two groups starting at 0 and 3, then count 4 and first 6, give a map of 0 to 9 with 6
    // fillers.
    text << "triphones " << count << " " << first << "\n";
    std::istringstream reread(text.str());
    return deserializeAscii(reread);
}

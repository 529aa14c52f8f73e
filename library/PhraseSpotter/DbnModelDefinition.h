#pragma once

#include <istream>
#include <vector>

// How many classes the model has and which class each network output belongs to.
class DbnModelDefinition {
public:
    // View a constant map (not owned).
    void setModelDef(int triphoneSenones, int fillerSenones, const int* map, int mapLength);
    // n classes, each output its own class.
    void initDefault(int n);

    // Binary ("NNMD") first, then text from the start. 0 on success.
    [[nodiscard]] int deserialize(std::istream& in);
    [[nodiscard]] int deserializeAscii(std::istream& in);
    [[nodiscard]] int parseV2(std::istream& in);
    [[nodiscard]] int deserializeBinary(std::istream& in);

    int triphoneSenones() const { return triphoneSenones_; }
    int fillerSenones() const { return fillerSenones_; }
    bool ownsMap() const { return ownsMap_; }
    int mapLength() const { return mapLength_; }
    const int* map() const { return map_; }
    float version() const { return version_; }

private:
    [[nodiscard]] bool appendRange(long long first, long long count);

    int triphoneSenones_ = 0;
    int fillerSenones_ = 0;
    bool ownsMap_ = true;
    int mapLength_ = 0;
    const int* map_ = nullptr;
    float version_ = -1.0f;
    std::vector<int> ownedMap_;
};

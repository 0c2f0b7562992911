#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hh {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// A controller's parameter as the asset declares it.
struct AnimatorParameterInfo {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;
};

// The live parameter values of one animator, found by hashed name. Every kind is kept as a float:
// ints are whole numbers, bools and triggers 0 or 1.
class AnimatorParameters {
public:
    void Reset(const std::vector<AnimatorParameterInfo>& declared);
    // Index of the parameter, or -1.
    int Find(int nameHash) const;
    float Value(int nameHash) const;
    const AnimatorParameterInfo& Info(int index) const { return infos[index]; }
    float& ValueAt(int index) { return values[index]; }

private:
    std::vector<AnimatorParameterInfo> infos;
    std::vector<float> values;
};

}  // namespace hh

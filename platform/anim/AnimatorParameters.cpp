/*
 * Keeps declarations and live values in two parallel vectors, rebuilt together by Reset, so an
 * index from Find fits both; an undeclared hash gives index -1 and the value 0.
 */
#include "platform/anim/AnimatorParameters.h"

namespace hh {

void AnimatorParameters::Reset(const std::vector<AnimatorParameterInfo>& declared) {
    infos = declared;
    values.clear();
    for (const auto& info : infos) values.push_back(info.defaultValue);
}

int AnimatorParameters::Find(int nameHash) const {
    for (size_t i = 0; i < infos.size(); ++i) {
        if (infos[i].nameHash == nameHash) return static_cast<int>(i);
    }
    return -1;
}

float AnimatorParameters::Value(int nameHash) const {
    int index = Find(nameHash);
    return index < 0 ? 0.0f : values[index];
}

}  // namespace hh

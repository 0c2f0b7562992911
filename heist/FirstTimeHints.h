#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class PlayerTaker;
class UiHint;

// Teaches the controls on a first play, one hint at a time in the order walk, pick up, carry,
// deliver; each goes once the player has done it, and the progress is stored so that a learnt
// hint never comes back.
class FirstTimeHints : public hh::Behaviour {
public:
    // The four texts, in the order above.
    std::vector<std::string> hints;
    // Distance the character covers before walking (and carrying) counts as learnt.
    float learnDistance = 1.5f;

    // Before the first frame: finds the heads-up display's hint bubble, the player's carrier and
    // the stored progress.
    void Start() override;
    // Every frame: moves on when the player has done what the shown hint says, then shows it.
    void Update() override;

    static void Describe(hh::TypeBuilder<FirstTimeHints>& type);

private:
    enum class Step { Walk, PickUp, Carry, Deliver, Count };

    Step Current() const { return static_cast<Step>(learnt); }
    bool Playing() const;
    bool Holding() const;
    bool Done(Step step) const;
    void Track();

    hh::Ref<UiHint> view;
    hh::Ref<PlayerTaker> carrier;
    int learnt = 0;
    float travelled = 0;
    hh::Vector3 lastPosition{0};
    bool tracking = false;
};

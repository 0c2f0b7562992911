#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace hh {

class LimbIK;
class Puppet;

class PhysicsSystem;

// Runs the rig after the animation: each fixed step the puppets drive their muscles; before Update
// they hand the bones back to the animation; after the animation the IK solvers run, then the
// puppets read the animated pose and map their bodies onto the bones. With a physics service the
// muscles are driven from the physics world's pre-step callback, so forces and kinematic poses
// set from this frame's pose act in the very step that follows.
class RigSystem : public EngineSystem {
public:
    RigSystem();
    ~RigSystem() override;

    void FixedStep() override;
    void BeforeUpdate() override;
    void AfterUpdate() override;

    void Add(Puppet& puppet);
    void Remove(Puppet& puppet);
    void Add(LimbIK& solver);
    void Remove(LimbIK& solver);

private:
    void DriveMuscles(float deltaTime);

    PhysicsSystem* physics = nullptr;
    std::vector<Ref<Puppet>> puppets;
    std::vector<Ref<LimbIK>> solvers;
};

}  // namespace hh

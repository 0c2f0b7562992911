#pragma once

#include "framework/Singleton.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Gradient.h"
#include "platform/render/ParticleSystem.h"

namespace Scripts_Vfx {

// The scene's blood and dust effects, played at a point on request.
class VfxManager : public TarvuUtility::Singleton<VfxManager> {
public:
    hh::Ref<hh::Transform> cameraTransform;
    hh::Ref<hh::ParticleSystem> directionalBlood;
    hh::Ref<hh::ParticleSystem> hugeBloodSplash;
    hh::Ref<hh::ParticleSystem> criticalBloodSplash;
    hh::Ref<hh::ParticleSystem> DustPoof;
    hh::Gradient trajectoryGradient;

    static void Describe(hh::TypeBuilder<VfxManager>& type);

    hh::Transform* GetCameraTransform() const { return cameraTransform.Get(); }
    // Reserved for a death effect; does nothing.
    void GenerateDeathImpulse() {}
    // Six plays in ten: the directional spray pointing up; otherwise the critical splash.
    void PlayDirectionalBlood(const hh::Vector3& pos);
    void PlayBloodHugeSplash(const hh::Vector3& pos);
    void PlayDustPoof(const hh::Vector3& pos);

private:
    static void PlayAt(hh::ParticleSystem& effect, const hh::Vector3& pos);
};

}  // namespace Scripts_Vfx

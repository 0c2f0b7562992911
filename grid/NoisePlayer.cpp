/*
 * Turns the character's speed into footstep particles and sound. Update reads the speed fraction
 * each frame and writes the matching size and colour into both feet's particle settings. The
 * footfall methods then play one foot with whatever Update last set, and use the same fraction as
 * the volume of the step.
 */
#include "grid/NoisePlayer.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "player/PlayerMove.h"

void NoisePlayer::Describe(hh::TypeBuilder<NoisePlayer>& type) {
    type.Field("leftFootNoise", &NoisePlayer::leftFootNoise)
        .Field("rightFootNoise", &NoisePlayer::rightFootNoise)
        .Field("lightColor", &NoisePlayer::lightColor)
        .Field("intenseColor", &NoisePlayer::intenseColor)
        .Field("minSize", &NoisePlayer::minSize)
        .Field("maxSize", &NoisePlayer::maxSize)
        .Field("stepSound", &NoisePlayer::stepSound)
        .Method("PlayLeftFootNoise", &NoisePlayer::PlayLeftFootNoise)
        .Method("PlayRightFootNoise", &NoisePlayer::PlayRightFootNoise);
}

void NoisePlayer::Awake() {
    pMove = GetComponent<PlayerMove>();
}

void NoisePlayer::Start() {
    leftFootMain = leftFootNoise->main();
    rightFootMain = rightFootNoise->main();
}

void NoisePlayer::Update() {
    percentage = pMove->GetSpeedLerpValue();
    float t = hh::math::Clamp01(percentage);
    // Weighted from both ends, so the limits come out exactly at 0 and 1.
    auto mix = [t](float low, float high) { return low * (1 - t) + high * t; };
    // With sizes 0.1 and 0.5, a fraction of 0.25 gives 0.1 * 0.75 + 0.5 * 0.25 = 0.2.
    currentSize = mix(minSize, maxSize);
    currentColor = {mix(lightColor.r, intenseColor.r), mix(lightColor.g, intenseColor.g),
                    mix(lightColor.b, intenseColor.b), mix(lightColor.a, intenseColor.a)};
    for (auto* main : {&leftFootMain, &rightFootMain}) {
        // Empty until Start has fetched the settings.
        if (!*main) continue;
        (*main)->SetStartSize(currentSize);
        (*main)->SetStartColor(currentColor);
    }
}

void NoisePlayer::PlayLeftFootNoise() {
    PlayFoot(*leftFootNoise);
}

void NoisePlayer::PlayRightFootNoise() {
    PlayFoot(*rightFootNoise);
}

void NoisePlayer::PlayFoot(hh::ParticleSystem& foot) {
    foot.Play();
    // The particles play even at a standstill; the sound needs a clip source and a speed above
    // zero.
    if (stepSound && percentage > 0) stepSound->PlayOneShot(stepSound->clip, percentage);
}

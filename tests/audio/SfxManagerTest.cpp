/*
 * Gives the sound manager tables of named rows, plays them by name or by row number, and reads the
 * outcome back from the sources, the mixer and the log. One helper loads the prefab the game
 * ships; the other builds a manager over the fixture's own mixer, so a test can choose its rows.
 * Both step a frame before returning, so the tests work on a manager that has already started.
 * Fades and clip ends are then reached by stepping time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/MixerController.h"
#include "audio/SfxManager.h"
#include "framework/PrefKeys.h"
#include "framework/SaveData.h"
#include "game/GameTypes.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Content.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Prefab.h"
#include "platform/core/GameObject.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace hh;

class SfxManagerTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RegisterGameTypes();
        Content::SetRoot(HH_SOURCE_DIR "/content");
        // The store is global, so whatever an earlier test loaded under another root is dropped
        // before this test loads its own.
        AssetStore::Global().Clear();
        AudioClip::Synth synth;
        synth.duration = 0.5f;
        blip = AudioClip::Synthesise("blip", synth);
        // The blip's 0.5 seconds let it run out quickly, while the 10 second drone outlasts each
        // timed play below, so its stops come from the manager and not from the clip's end.
        synth.duration = 10;
        drone = AudioClip::Synthesise("drone", synth);
    }
    void TearDown() override {
        TestWorld::TearDown();
        AssetStore::Global().Clear();
    }

    // An empty state writes nothing and leaves the store as it is, so it stands for "never stored"
    // only before the first write.
    static void StoreSoundSetting(std::optional<int> state) {
        if (state) SaveData::Instance().SaveSettingState(PrefKeys::Setting::Sound, *state);
    }

    // The shipped sound manager, started.
    SfxManager& Shipped() {
        auto prefab = AssetStore::Global().Load<Prefab>("prefabs/SoundManager.json");
        EXPECT_TRUE(prefab);
        GameObject* object = Instantiate(*prefab);
        StepFrames(1);
        return *object->GetComponent<SfxManager>();
    }

    // A manager over its own mixer with the given table, started; `withController` false leaves
    // the object without a mixer controller.
    SfxManager& Make(std::vector<Sounds> table, bool withController = true) {
        GameObject* object = GameObject::Create("Sfx");
        // The object stays inactive until the controller and the table are in place, so the
        // manager's start-up finds both.
        object->SetActive(false);
        if (withController) object->AddComponent<MixerController>()->masterMixer = mixer;
        auto* manager = object->AddComponent<SfxManager>();
        manager->soundsArray = std::move(table);
        object->SetActive(true);
        StepFrames(1);
        return *manager;
    }

    Sounds Row(std::string name, std::shared_ptr<AudioClip> clip, float volume, bool loop = false) {
        Sounds row;
        row.name = std::move(name);
        row.Clip = std::move(clip);
        row.Volume = volume;
        row.loop = loop;
        return row;
    }

    float MasterDb() const {
        // Starts at 1, which no test expects, so a value that was not filled in cannot pass for 0
        // or -80.
        float volume = 1;
        EXPECT_TRUE(mixer->GetFloat("Volume", volume));
        return volume;
    }

    // Each test gets a new mixer, but all managers made within one test share it.
    std::shared_ptr<AudioMixer> mixer = AudioMixer::CreateDefault();
    std::shared_ptr<AudioClip> blip;
    std::shared_ptr<AudioClip> drone;
};

TEST_F(SfxManagerTest, ShippedSoundsEachPlayByNameThroughTheEffectGroup) {
    StoreSoundSetting(1);
    SfxManager& manager = Shipped();
    // The message is evaluated only on failure, so front() is not reached on an empty list.
    ASSERT_TRUE(log->Errors().empty()) << log->Errors().front();
    ASSERT_GE(manager.soundsArray.size(), 8u);
    for (const Sounds& row : manager.soundsArray) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.Source);
        ASSERT_TRUE(row.Clip);
        EXPECT_EQ(row.Source->clip, row.Clip);
        ASSERT_TRUE(row.Source->outputAudioMixerGroup);
        EXPECT_EQ(row.Source->outputAudioMixerGroup->Path(), "Master/Effects");
        // A loop plays from the start; the effects are short and wait for their moment.
        EXPECT_EQ(row.Source->IsPlaying(), row.loop && row.PlayOnAwake);
        if (!row.loop) {
            EXPECT_LE(row.Clip->Length(), 2);
        }
        manager.Play(row.name);
        EXPECT_TRUE(row.Source->IsPlaying());
        // With the setting stored as 1 the mixer takes nothing away, so the gain is the row's own
        // volume.
        EXPECT_FLOAT_EQ(row.Source->EffectiveGain(), row.Volume);
    }
    // Rows that do not loop were held to 2 seconds above, so 2.1 seconds outlast them and only the
    // loops still sound.
    StepSeconds(2.1f);
    for (const Sounds& row : manager.soundsArray) EXPECT_EQ(row.Source->IsPlaying(), row.loop) << row.name;
}

TEST_F(SfxManagerTest, MasterVolumeFollowsTheStoredSoundSetting) {
    struct Case {
        std::optional<int> stored;
        float masterDb;
    };
    // Never stored first: the store keeps what each case writes.
    for (const Case& c : {Case{std::nullopt, -80}, Case{1, 0}, Case{0, -80}, Case{2, -80}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
        StoreSoundSetting(c.stored);
        SfxManager& manager = Make({Row("Blip", blip, 1)});
        EXPECT_FLOAT_EQ(MasterDb(), c.masterDb);
        manager.Play("Blip");
        // By the usual formula -80 dB is a factor of 0.0001, but the gain has to be exactly silent
        // there, not just small.
        EXPECT_EQ(manager.soundsArray[0].Source->EffectiveGain() > 0, c.masterDb == 0);
        Destroy(&manager.gameObject());
        StepFrames(1);
    }
    // The store still holds 2 from the last case, so this manager starts muted. Despite the name,
    // RestrictSounds(true) turns the sound on and false mutes it.
    SfxManager& manager = Make({Row("Blip", blip, 1)});
    manager.RestrictSounds(true);
    EXPECT_FLOAT_EQ(MasterDb(), 0);
    manager.RestrictSounds(false);
    EXPECT_FLOAT_EQ(MasterDb(), -80);
}

TEST_F(SfxManagerTest, LookupTakesTheFirstRowOfANameAndMissesAreWarnings) {
    SfxManager& manager = Make({Row("Pick", blip, 0.5f), Row("Pick", blip, 0.9f), Row("Other", blip, 1)});
    manager.Play("Pick");
    EXPECT_TRUE(manager.soundsArray[0].Source->IsPlaying());
    EXPECT_FALSE(manager.soundsArray[1].Source->IsPlaying());
    manager.PlayOneShot("Pick");
    manager.Play("Pick", 1);
    EXPECT_FALSE(manager.soundsArray[1].Source->IsPlaying());

    manager.Play("pick");  // names are case-sensitive
    manager.PlayOneShot("Nothing");
    GameObject* speaker = GameObject::Create("Speaker");
    auto* foreign = speaker->AddComponent<AudioSource>();
    manager.PlayOneShot(*foreign, 3);
    EXPECT_FALSE(foreign->IsPlaying());
    // One warning each for "pick" and "Nothing". The table has rows 0 to 2, so row 3 is the first
    // past its end and is reported by number.
    EXPECT_EQ(log->Count("no sound named"), 2u);
    EXPECT_EQ(log->Count("no sound at row 3"), 1u);
    EXPECT_TRUE(log->Errors().empty());

    manager.PlayOneShot(*foreign, 2);  // a row's clip over any source
    EXPECT_TRUE(foreign->IsPlaying());
    // The clip is only lent for the one shot: the source's own clip stays unset, and the row's own
    // source stays silent.
    EXPECT_FALSE(foreign->clip);
    EXPECT_FALSE(manager.soundsArray[2].Source->IsPlaying());
}

TEST_F(SfxManagerTest, TimedPlayFadesOverOneSecondThenStopsWithItsVolumeBack) {
    SfxManager& manager = Make({Row("Drone", drone, 0.8f, true)});
    AudioSource& source = *manager.soundsArray[0].Source;
    // Full volume lasts 2 seconds and the fade runs from 2 to 3. At 2.5 seconds the volume is 0.8
    // * 0.5 = 0.4, at 2.9 it is 0.08, and at 3.1 the source has stopped with 0.8 restored.
    manager.Play("Drone", 2);
    StepSeconds(1.95f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.volume, 0.8f);
    StepSeconds(0.55f);  // half way through the fade
    EXPECT_NEAR(source.volume, 0.4f, 0.03f);
    StepSeconds(0.4f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_LT(source.volume, 0.1f);
    StepSeconds(0.2f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.volume, 0.8f);

    // A second timed play during the fade cancels it: the volume comes back and the new play
    // runs its own two seconds.
    manager.Play("Drone", 2);
    StepSeconds(2.5f);
    manager.Play("Drone", 2);
    EXPECT_FLOAT_EQ(source.volume, 0.8f);
    // The first play would have ended half a second after the restart. At 1.5 seconds the row is
    // still at full volume, and 1.5 + 1.7 = 3.2 is past the new play's own end at 3.
    StepSeconds(1.5f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.volume, 0.8f);
    StepSeconds(1.7f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.volume, 0.8f);

    // Deactivated mid-fade, the manager gives the row its volume back.
    manager.Play("Drone", 0.5f);
    // Half a second of sound and half a second of fade leave the volume near 0.4 when the object
    // is switched off.
    StepSeconds(1);
    manager.gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(source.volume, 0.8f);
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(SfxManagerTest, SourcesAreRoutedByTypeAndAMissingControllerIsOneErrorNotLostSounds) {
    SfxManager& manager = Make({Row("Blip", blip, 1)});
    GameObject* speaker = GameObject::Create("Speaker");
    auto* ambient = speaker->AddComponent<AudioSource>();
    manager.RegisterToMixer(*ambient, MixerController::SoundType::ambient);
    EXPECT_EQ(ambient->outputAudioMixerGroup->Path(), "Master/Ambient");
    // A type of 7 leaves the source on its earlier group instead of clearing it.
    manager.RegisterToMixer(*ambient, static_cast<MixerController::SoundType>(7));
    EXPECT_EQ(ambient->outputAudioMixerGroup->Path(), "Master/Ambient");

    // Cleared so that the error count below covers the manager without a controller alone.
    log->Clear();
    SfxManager& bare = Make({Row("Blip", blip, 1), Row("Blop", blip, 1)}, false);
    // Said at creation and again at the start, within the same second: one line.
    EXPECT_EQ(log->Errors().size(), 1u);
    ASSERT_TRUE(bare.soundsArray[1].Source);
    EXPECT_FALSE(bare.soundsArray[1].Source->outputAudioMixerGroup);
    bare.Play("Blop");
    EXPECT_TRUE(bare.soundsArray[1].Source->IsPlaying());
}

}  // namespace

/*
 * Defines the stock character animations as keyframes in code and wires a set of them into an
 * animator. The clips are built from joint angles by a few small helpers, walking and running from
 * one shared gait. The wiring makes three layers: whole-body movement chosen by the integer
 * `AnimState`, an upper-body layer for aiming and attacking, and a flinch layer. Because aiming is
 * on its own layer, the legs and the arms change state independently.
 */
#include "platform/character/limb_clips.h"

#include <initializer_list>
#include <utility>

#include "platform/animation/animator.h"
#include "platform/character/limb.h"

namespace precinct {

namespace {

using Key = std::pair<float, glm::vec3>;  // seconds, Euler degrees

// A joint that holds one angle for the whole clip gets a single key at time 0.
PoseTrack track(Limb limb, std::initializer_list<Key> keys) {
    PoseTrack t{.channel = channelOf(limb)};
    for (const Key& k : keys) t.rotations.push_back(rotationKey(k.first, k.second));
    return t;
}

// A positive pitch tips a rising limb such as the chest forward but swings a hanging one back, so
// arms and thighs go forward on negative angles.
glm::vec3 pitch(float degrees) {
    return {degrees, 0, 0};
}

LimbClip clip(float length, bool loop, std::vector<PoseTrack> tracks) {
    auto pose = std::make_shared<PoseClip>();
    pose->tracks = std::move(tracks);
    return {std::move(pose), length, loop};
}

// A gait: legs swing ±`swing` about the hips, knees bend to `knee` as each leg passes under, arms
// swing against the legs, the chest leans forward by `lean`.
LimbClip gait(float length, float swing, float knee, float arm, float elbow, float lean) {
    // Half, a quarter and three quarters of the cycle. In the walk (length 1, swing 25) the left
    // thigh is 25 degrees forward at 0, 25 back at 0.5 and forward again at 1. Each swinging track
    // ends on the angle it began with, so the loop has no jump.
    const float h = length * 0.5f, q = length * 0.25f, e = length * 0.75f;
    return clip(
        length, true,
        {
            track(Limb::UpperLeg_L, {{0, pitch(-swing)}, {h, pitch(swing)}, {length, pitch(-swing)}}),
            track(Limb::UpperLeg_R, {{0, pitch(swing)}, {h, pitch(-swing)}, {length, pitch(swing)}}),
            track(Limb::LowerLeg_L, {{0, pitch(5)}, {q, pitch(5)}, {e, pitch(knee)}, {length, pitch(5)}}),
            track(Limb::LowerLeg_R, {{0, pitch(knee)}, {q, pitch(5)}, {e, pitch(5)}, {length, pitch(knee)}}),
            track(Limb::UpperArm_L, {{0, pitch(arm)}, {h, pitch(-arm)}, {length, pitch(arm)}}),
            track(Limb::UpperArm_R, {{0, pitch(-arm)}, {h, pitch(arm)}, {length, pitch(-arm)}}),
            track(Limb::LowerArm_L, {{0, pitch(-elbow)}}),
            track(Limb::LowerArm_R, {{0, pitch(-elbow)}}),
            track(Limb::Chest, {{0, pitch(lean)}}),
        });
}

LimbClips makeClips() {
    LimbClips c;
    // The head hangs from the chest, so its -2 cancels the chest's 2 and it stays level while the
    // chest moves.
    c.idle = clip(2.0f, true,
                  {
                      track(Limb::Chest, {{0, pitch(0)}, {1, pitch(2)}, {2, pitch(0)}}),
                      track(Limb::Head, {{0, pitch(0)}, {1, pitch(-2)}, {2, pitch(0)}}),
                      track(Limb::LowerArm_L, {{0, pitch(-10)}}),
                      track(Limb::LowerArm_R, {{0, pitch(-10)}}),
                  });
    c.walk = gait(1.0f, 25, 35, 15, 15, 3);
    c.run = gait(0.6f, 45, 80, 40, 80, 12);
    // Both arms forward at shoulder height, the left reaching in under the rifle.
    const glm::vec3 rightArm{-88, 0, 0}, leftArm{-75, 30, 0};
    // Holds still: each track has one key. It leaves the chest and the legs alone.
    c.aim = clip(1.0f, true,
                 {
                     track(Limb::UpperArm_R, {{0, rightArm}}),
                     track(Limb::LowerArm_R, {{0, pitch(-10)}}),
                     track(Limb::UpperArm_L, {{0, leftArm}}),
                     track(Limb::LowerArm_L, {{0, pitch(-35)}}),
                     track(Limb::Head, {{0, pitch(5)}}),
                 });
    // Starts and ends on the arm angles of the aim, so returning to it does not shift the arms.
    // The kick peaks after 0.05 s, the right arm going from -88 to -98, and takes the other 0.25 s
    // to settle.
    c.shoot =
        clip(0.3f, false,
             {
                 track(Limb::UpperArm_R, {{0, rightArm}, {0.05f, rightArm + pitch(-10)}, {0.3f, rightArm}}),
                 track(Limb::LowerArm_R, {{0, pitch(-10)}}),
                 track(Limb::UpperArm_L, {{0, leftArm}, {0.05f, leftArm + pitch(-8)}, {0.3f, leftArm}}),
                 track(Limb::LowerArm_L, {{0, pitch(-35)}}),
                 track(Limb::Chest, {{0, pitch(0)}, {0.05f, pitch(-4)}, {0.3f, pitch(0)}}),
             });
    // The arm is drawn up to -150 by 0.25 s, then comes down 110 degrees in 0.15 s, which is the
    // blow itself, while the chest turns from -20 to 15 with it. The last keys repeat the first.
    c.melee = clip(0.6f, false,
                   {
                       track(Limb::UpperArm_R,
                             {{0, pitch(-20)}, {0.25f, pitch(-150)}, {0.4f, pitch(-40)}, {0.6f, pitch(-20)}}),
                       track(Limb::LowerArm_R,
                             {{0, pitch(-30)}, {0.25f, pitch(-60)}, {0.4f, pitch(-5)}, {0.6f, pitch(-30)}}),
                       track(Limb::Chest, {{0, glm::vec3(0)},
                                           {0.25f, glm::vec3(-5, -20, 0)},
                                           {0.4f, glm::vec3(10, 15, 0)},
                                           {0.6f, glm::vec3(0)}}),
                   });
    // The channels used here also become the mask of the flinch layer, so a track for another limb
    // would widen that layer.
    c.hit = clip(0.4f, false,
                 {
                     track(Limb::Chest, {{0, pitch(0)}, {0.1f, pitch(-15)}, {0.4f, pitch(0)}}),
                     track(Limb::Head, {{0, pitch(0)}, {0.1f, pitch(-20)}, {0.4f, pitch(0)}}),
                 });
    LimbClip fall = clip(1.2f, false,
                         {
                             track(Limb::Pelvis, {{0, pitch(0)}, {0.8f, pitch(-60)}, {1.2f, pitch(-85)}}),
                             track(Limb::UpperLeg_L, {{0, pitch(0)}, {0.6f, pitch(-50)}, {1.2f, pitch(-80)}}),
                             track(Limb::UpperLeg_R, {{0, pitch(0)}, {0.6f, pitch(-40)}, {1.2f, pitch(-75)}}),
                             track(Limb::LowerLeg_L, {{0, pitch(0)}, {0.6f, pitch(70)}, {1.2f, pitch(20)}}),
                             track(Limb::LowerLeg_R, {{0, pitch(0)}, {0.6f, pitch(60)}, {1.2f, pitch(15)}}),
                             track(Limb::UpperArm_L, {{0, pitch(0)}, {1.2f, glm::vec3(-120, 0, -30)}}),
                             track(Limb::UpperArm_R, {{0, pitch(0)}, {1.2f, glm::vec3(-120, 0, 30)}}),
                         });
    // The hips drop from standing to lying: a pelvis offset, in the root's frame.
    auto pose = std::make_shared<PoseClip>(*fall.pose);
    // Index 0 has to be the pelvis, the first track listed above; reordering the list would move
    // another limb instead. With the default hip height of 0.9, a drop of 0.8 leaves the hips 0.1
    // above the ground.
    pose->tracks[0].offsets = {
        {0, glm::vec3(0)}, {0.6f, glm::vec3(0, -0.45f, -0.1f)}, {1.2f, glm::vec3(0, -0.8f, -0.3f)}};
    fall.pose = std::move(pose);
    c.deathFall = fall;
    return c;
}

AnimatorState stateOf(std::string name, const LimbClip& c) {
    return {.name = std::move(name), .length = c.length, .loop = c.loop, .pose = c.pose};
}

}  // namespace

const LimbClips& stockLimbClips() {
    // Built on the first call and shared by all callers; the reference stays valid until the
    // program ends.
    static const LimbClips clips = makeClips();
    return clips;
}

void addCharacterAnimation(Animator& animator, const LimbClips& clips, bool melee, float fade) {
    using M = AnimatorConditionMode;
    animator.addInteger("AnimState", 0);
    animator.addTrigger("Attack");
    animator.addState(stateOf("Idle", clips.idle));
    animator.addState(stateOf("Walk", clips.walk));
    animator.addState(stateOf("Run", clips.run));
    // No transition added here leads to or from this state, so changing `AnimState` alone never
    // starts the fall.
    animator.addState(stateOf("DeathFall", clips.deathFall));
    struct Gait {
        const char* state;
        int animState;
    };
    // Value 3 is the aiming one: the legs idle while the upper-body layer reacts to the same
    // number. Idle is therefore listed twice, and Walk and Run each get a transition to it for 0
    // and another for 3. Comparing the names skips a transition from Idle to itself.
    constexpr Gait gaits[] = {{"Idle", 0}, {"Walk", 1}, {"Run", 2}, {"Idle", 3}};
    for (const Gait& from : gaits)
        for (const Gait& to : gaits)
            if (std::string_view(from.state) != to.state)
                animator.addTransition(from.state, to.state, {{M::Equals, "AnimState", float(to.animState)}},
                                       std::nullopt, fade);

    const int upper = animator.addLayer("UpperBody", 1, upperBodyChannels());
    // One state fills the attack's place, so the transitions below are the same for both kinds of
    // character.
    const char* strike = melee ? "Melee" : "Shoot";
    animator.addState({.name = "Unarmed", .loop = true}, upper);
    animator.addState(stateOf("Aim", clips.aim), upper);
    animator.addState(stateOf(strike, melee ? clips.melee : clips.shoot), upper);
    animator.addTransition("Unarmed", "Aim", {{M::Equals, "AnimState", 3}}, std::nullopt, fade);
    // The exact opposite of the test above, so the two can never both hold and flicker.
    animator.addTransition("Aim", "Unarmed", {{M::NotEqual, "AnimState", 3}}, std::nullopt, fade);
    // Half the usual fade, so that the blow or shot shows sooner: 0.1 s for a fade of 0.2.
    animator.addTransition("Unarmed", strike, {{M::If, "Attack"}}, std::nullopt, fade * 0.5f);
    animator.addTransition("Aim", strike, {{M::If, "Attack"}}, std::nullopt, fade * 0.5f);
    // Needs no condition, only the end of the clip. It leads to Aim even after an attack from
    // Unarmed; if `AnimState` is not 3, the transition out of Aim then carries on to Unarmed.
    animator.addTransition(strike, "Aim", {}, 1.0f, fade);

    // With the stock clips the mask is the chest and the head, so a flinch leaves the arms' and
    // legs' own channels to the other layers.
    const int flinch = animator.addLayer("Flinch", 1, clips.hit.pose->channels());
    animator.addState({.name = "Steady", .loop = true}, flinch);
    animator.addState(stateOf("Hit", clips.hit), flinch);
    // Only the way back is wired: Hit ends by itself, but no transition here starts it.
    animator.addTransition("Hit", "Steady", {}, 1.0f, fade);
}

}  // namespace precinct

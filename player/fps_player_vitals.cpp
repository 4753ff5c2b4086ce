// The hub's vitals: damage and blocking, healing, hunger and thirst, death, the restart and bullet time.
#include <algorithm>
#include <cmath>

#include "common/angles.h"
#include "common/formats.h"
#include "common/smoothing.h"
#include "flow/ad_manager.h"
#include "flow/level_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/particle_system.h"
#include "platform/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/health_text.h"
#include "player/hunger_text.h"
#include "player/level_load_fade.h"
#include "player/pain_fade.h"
#include "player/thirst_text.h"
#include "weapons/weapon_behavior.h"

namespace precinct {
namespace {

constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kYellow{1.0f, 0.92f, 0.016f, 1.0f};

// Health readout colours: red at or below the first, yellow at or below the second.
constexpr float kHealthRed = 25.0f;
constexpr float kHealthYellow = 40.0f;
// Hunger and thirst readout colours: normal up to the first, yellow up to the second, red above.
constexpr float kNeedNormal = 65.0f;
constexpr float kNeedYellow = 85.0f;

constexpr float kPainFlashLength = 0.75f;
constexpr float kPainFlashAlphaJitter = 0.1f;
// The pain sound picks the big cry above this much damage or below this much health.
constexpr float kBigPainDamage = 30.0f;
constexpr float kBigPainHealth = 40.0f;
// After a cry the next one waits a random time between these two, in seconds.
constexpr float kPainSoundGapMin = 0.5f;
constexpr float kPainSoundGapMax = 0.75f;

// The view kick: random pitch and yaw offsets from -100..100 (never below 50 in size unless 0), blended in by
// the damage over this scale.
constexpr int kKickRangeFirst = 100;
constexpr int kKickRangeLast = -100;
constexpr int kKickMinimum = 50;
// Zoomed in, the kick is cut to a third, unless the weapon's zoom is its block.
constexpr float kKickZoomedDivisor = 3.0f;
// Replaces the computed blend factor on a blocked hit, whatever the damage.
constexpr float kKickBlocked = 0.025f;
constexpr float kKickMax = 0.15f;

constexpr float kBlockParticlesRise = 0.5f;  // above the player in third person

constexpr float kDeathFadeLength = 1.2f;
constexpr double kDeathPanelDelay = 0.5;
constexpr double kBulletTimePoll = 0.1;

// 1..49 becomes 50 and -49..-1 becomes -50, so a kick is never a mere twitch; 0 stays.
int widenKick(int value) {
    if (value > 0 && value < kKickMinimum) return kKickMinimum;
    if (value < 0 && value > -kKickMinimum) return -kKickMinimum;
    return value;
}

// Judges the exact value, not the rounded one on show: 25.4 reads as 25 but is yellow, because
// only 25.0 and below is red.
glm::vec4 healthColor(float hitPoints, glm::vec4 normal) {
    if (hitPoints <= kHealthRed) return kRed;
    if (hitPoints <= kHealthYellow) return kYellow;
    return normal;
}

// Runs the other way from health, since a high need is the bad end: 65 is normal, 80 yellow and 90
// red.
glm::vec4 needColor(float points, glm::vec4 normal) {
    if (points <= kNeedNormal) return normal;
    if (points <= kNeedYellow) return kYellow;
    return kRed;
}

// The readouts show whole numbers, halves rounded to the even neighbour.
float shownValue(float value) {
    // For example, 24.5 shows as 24 and 25.5 as 26.
    return static_cast<float>(roundHalfEven(value));
}

// Every particle system on the object and below it, without collecting them into a list.
template <class F>
void forEachParticleSystem(SceneObject& object, F&& visit) {
    for (const auto& component : object.components())
        if (auto* system = dynamic_cast<ParticleSystem*>(component.get()))
            if (!system->pendingDestroy()) visit(*system);
    // Goes depth first, with an object's own systems visited before those of its children.
    for (SceneObject* child : object.children()) forEachParticleSystem(*child, visit);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Damage

void FPSPlayer::ApplyDamage(float damage, SceneObject* attacker, bool isMeleeAttack) {
    // Anything below 1 counts as dead, so 0.6 does too. Further hits stop here, which keeps them
    // from sending Die again or setting off another flash, cry or kick.
    if (hitPoints < 1.0f) {
        if (!showHpUnderZero) hitPoints = 0.0f;
        return;
    }
    // The damage is passed by reference, so a successful block lowers the amount that health, cry
    // and kick work with below. A hit without an attacker can't be blocked.
    if (attacker) tryBlock(damage, *attacker, isMeleeAttack);

    timeLastDamaged = static_cast<float>(time().now());
    // Invulnerability spares the health only; the damage time, flash, cry and kick still follow.
    if (!invulnerable) hitPoints -= damage;
    refreshHealthReadouts();

    if (!blockState) {
        painFadeColor = PainColor;
        painFadeColor.w += engine().random().value() * kPainFlashAlphaJitter;
        showPainFlash(painFadeColor);
    }
    painSound(damage);
    if (!thirdPersonView()) viewKick(damage);

    // Has to come after the flash, cry and kick: all three read blockState, and clearing it sooner
    // would make a blocked hit look and sound like an open one.
    if (const WeaponBehavior* current = weapon(); current && current->zoomIsBlock) {
        if (current->hitCancelsBlock) {
            // tryBlock needs zoomed, so dropping it leaves the next hit unblocked until the player
            // raises the block again.
            zoomed = false;
        } else {
            blockState = false;
        }
    }
    // Health must already be reduced here. The early return at the top means the hit that crosses
    // below 1 is the one that sends this.
    if (hitPoints < 1.0f) object().send(Message::Die);
}

void FPSPlayer::ApplyDamage(const DamageInfo& hit) {
    ApplyDamage(hit.damage, hit.attacker.get(), hit.isMeleeAttack);
}

// Reports a block in three ways: the reduced damage, blockState and the return value. Every
// refusal leaves the damage and blockState untouched.
bool FPSPlayer::tryBlock(float& damage, const SceneObject& attacker, bool isMeleeAttack) {
    const WeaponBehavior* current = weapon();
    if (!current || !current->zoomIsBlock || !(current->blockDefenseAmt > 0.0f) || !zoomed) return false;
    if (current->onlyBlockMelee && !isMeleeAttack) return false;
    // Not mid-swing.
    if (!(time().now() > current->shootStartTime + current->fireRate)) return false;
    const glm::vec3 toAttacker = safeNormalize(attacker.transform.position() - transform().position());
    // An attacker standing in the player has no side to block from.
    if (toAttacker == glm::vec3(0.0f)) {
        blockAngle = 0.0f;
        return false;
    }
    // Despite its name this is a cosine, 1 for an attacker dead ahead and 0 for one at the side. A
    // blockCoverage of 0.5 therefore blocks within 60 degrees of straight ahead, and a larger
    // value narrows the cone.
    blockAngle = glm::dot(toAttacker, transform().forward());
    if (!(blockAngle > current->blockCoverage)) return false;

    playOnce(current->blockSound);
    showBlockParticles();
    // blockDefenseAmt is the share taken away: 0.75 turns 40 damage into 10, and 1 stops it all.
    damage *= 1.0f - current->blockDefenseAmt;
    blockState = true;
    return true;
}

void FPSPlayer::showBlockParticles() {
    SceneObject* particles = blockParticles.get();
    const SceneObject* camera = mainCamTransform.get();
    if (!particles || !camera) return;
    const Transform& view = camera->transform;
    glm::vec3 position;
    if (thirdPersonView()) {
        // The effect belongs at the body here, so it is measured from the player, though still
        // pushed out along the camera's view.
        position = transform().position() + view.forward() * blockParticlesPos +
                   transform().up() * kBlockParticlesRise;
    } else {
        float reach = blockParticlesPos;
        // Measured from the camera, so the camera's own distance is added to the reach.
        if (const CameraControl* control = CameraControlComponent.get())
            reach += control->zoomDistance + control->currentDistance;
        position = view.position() + view.forward() * reach;
    }
    particles->transform.setPosition(position);
    forEachParticleSystem(*particles, [this](ParticleSystem& system) {
        // Emits the whole rounded emissionRate in one burst; a rate of 12.5 gives 12 particles.
        system.emit(static_cast<int>(roundHalfEven(system.emissionRate)));
        // With several systems under the object, the last one visited is the one kept.
        blockParticleSys = system;
    });
}

void FPSPlayer::showPainFlash(glm::vec4 color) {
    SceneObject* flash = painFadeObj.get();
    if (!flash) return;
    flash->setActive(true);
    if (PainFade* fade = painFadeComponent.get()) fade->startRoutine(fade->FadeIn(color, kPainFlashLength));
}

void FPSPlayer::painSound(float damage) {
    const double now = time().now();
    // Hits inside the gap stay silent and don't lengthen it.
    if (!(now > gotHitTimer)) return;
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    const ClipRef* cry = nullptr;
    // Held breath takes precedence over blocking and over the size of the hit; without a drowning
    // clip there is no cry at all.
    if (walker && walker->holdingBreath) {
        if (painDrown) cry = &painDrown;
    } else if (!blockState && painBig && painLittle) {
        // Health has already been reduced by this hit: from 45, a hit of 10 leaves 35 and gets the
        // big cry although the damage is small.
        cry = damage > kBigPainDamage || hitPoints < kBigPainHealth ? &painBig : &painLittle;
    }
    // Leaves before the timer is set, so a silent hit, such as a blocked one, doesn't hold back
    // the cry of the next.
    if (!cry) return;
    playOnce(*cry);
    gotHitTimer = static_cast<float>(now) + engine().random().range(kPainSoundGapMin, kPainSoundGapMax);
}

// Turns the camera part of the way towards a randomly offset rotation. The random offsets set the
// direction, while the damage sets how far along the view goes.
void FPSPlayer::viewKick(float damage) {
    SceneObject* camera = mainCamTransform.get();
    if (!camera) return;
    Random& random = engine().random();
    const int pitch = widenKick(random.range(kKickRangeFirst, kKickRangeLast));
    const int yaw = widenKick(random.range(kKickRangeFirst, kKickRangeLast));
    Transform& view = camera->transform;
    const glm::vec3 target =
        view.localEulerAngles() - glm::vec3(static_cast<float>(pitch), static_cast<float>(yaw), 0.0f);

    // With painScreenKickAmt at 16, a hit of 40 gives 40 / 160 = 0.25, which the clamp below cuts
    // to 0.15; zoomed in, a third of it, about 0.083, passes uncut.
    float factor = damage / (painScreenKickAmt * 10.0f);
    const WeaponBehavior* current = weapon();
    if (zoomed && current && !current->zoomIsBlock) factor /= kKickZoomedDivisor;
    // Comes after the zoom division so that it overrides both that and the damage.
    if (blockState) factor = kKickBlocked;
    // Even the largest kick covers 15% of the way, so a pitch offset of 100 degrees with no yaw
    // turns the view by about 15.
    factor = std::clamp(factor, 0.0f, kKickMax);
    view.setLocalRotation(slerp(view.localRotation(), eulerToQuat(target), factor));
}

void FPSPlayer::ApplyDamageEmerald(const DamagePacket& packet) {
    ApplyDamage(packet.damage, packet.attacker, packet.melee);
}

// ---------------------------------------------------------------------------------------------------
// Healing, hunger and thirst

void FPSPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
    // The dead can't be healed back.
    if (hitPoints < 1.0f) return;
    // Tested first so that healing stops at the maximum: 90 + 25 with a maximum of 100 gives 100.
    if (hitPoints + healAmt > maximumHitPoints) {
        hitPoints = maximumHitPoints;
    } else if (healAmt >= 0.0f || isHungryThirsty) {
        // A negative amount flagged as hunger or thirst is taken off directly, without the flash,
        // cry or kick of a hit.
        hitPoints += healAmt;
    } else {
        // Any other negative amount becomes an ordinary hit with its sign turned. It has no
        // attacker, so it can't be blocked.
        ApplyDamage(-healAmt, nullptr, false);
    }
    refreshHealthReadouts();
}

// Stores the amount as given, with no clamp to maximumHitPoints and no Die message, so the caller
// answers for its range.
void FPSPlayer::SetHealth(float amount) {
    hitPoints = amount;
    refreshHealthReadouts();
}

void FPSPlayer::refreshHealthReadouts() {
    const float shown = shownValue(hitPoints);
    // The members share their names with the readout classes, hence the namespace qualifier on the
    // type.
    for (const auto& readout : {HealthText, HealthText2})
        if (precinct::HealthText* r = readout.get()) r->healthGui = shown;
    if (Text* text = healthUiText.get()) {
        const precinct::HealthText* own = HealthText.get();
        // Without a readout component to supply the normal colour, the text's present colour is
        // used for it.
        text->color = healthColor(hitPoints, own ? own->textColor : text->color);
    }
}

void FPSPlayer::UpdateHunger(float amount) {
    if (hitPoints < 1.0f) return;
    // Negative amounts feed the player, and the result stays within 0 and the maximum: 10 points
    // and an amount of -30 end at 0.
    hungerPoints = std::max(std::min(hungerPoints + amount, maxHungerPoints), 0.0f);
    refreshHungerReadouts();
    // Stamped on every call for a living player, even when the clamp leaves the points unchanged.
    lastHungerTime = static_cast<float>(time().now());
}

// Follows the same rules as UpdateHunger: ignored when dead, clamped at both ends, and
// time-stamped after the readouts.
void FPSPlayer::UpdateThirst(float amount) {
    if (hitPoints < 1.0f) return;
    thirstPoints = std::max(std::min(thirstPoints + amount, maxThirstPoints), 0.0f);
    refreshThirstReadouts();
    lastThirstTime = static_cast<float>(time().now());
}

void FPSPlayer::refreshHungerReadouts() {
    const float shown = shownValue(hungerPoints);
    for (const auto& readout : {HungerText, HungerText2})
        if (precinct::HungerText* r = readout.get()) r->hungerGui = shown;
    if (Text* text = HungerUIText.get()) {
        const precinct::HungerText* own = HungerText.get();
        text->color = needColor(hungerPoints, own ? own->textColor : text->color);
    }
}

void FPSPlayer::refreshThirstReadouts() {
    const float shown = shownValue(thirstPoints);
    for (const auto& readout : {ThirstText, ThirstText2})
        if (precinct::ThirstText* r = readout.get()) r->thirstGui = shown;
    if (Text* text = ThirstUIText.get()) {
        const precinct::ThirstText* own = ThirstText.get();
        text->color = needColor(thirstPoints, own ? own->textColor : text->color);
    }
}

// ---------------------------------------------------------------------------------------------------
// Death and restart

void FPSPlayer::Die() {
    // Drops the flag at once instead of leaving it to the bullet time routine's next poll.
    bulletTimeActive = false;
    FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    playOnce(walker && walker->drowning ? dieDrown : die);
    if (walker) {
        walker->inputX = 0.0f;
        walker->inputY = 0.0f;
        walker->cancelSprint = true;
    }
    if (LevelLoadFade* fade = levelLoadFadeRef.get()) {
        // Stops the fade's running routines first, so that an earlier fade doesn't run against
        // this one.
        fade->stopAllRoutines();
        fade->FadeAndLoadLevel(kFadeBlack, kDeathFadeLength, false);
    }
    // A second "Die" restarts the sequence but must not lose the outcome the first one recorded.
    if (!deathSettled_) deathSettled_ = settleDeath();
    startRoutine("Die", deathSequence());
}

bool FPSPlayer::settleDeath() {
    // A mission already won or timed out keeps its own end panel; a scene without a manager has no mission to
    // settle.
    Level_Manager* manager = Level_Manager::levelmanager.get();
    return !manager || manager->settleOutcome(MissionOutcome::Failed);
}

Routine FPSPlayer::deathSequence() {
    co_await waitSeconds(kDeathPanelDelay);
    // Another outcome was recorded first, so its panel stays and the ad, the freeze and the mute
    // are skipped.
    if (!deathSettled_) co_return;
    setShown(fail_penal, true);
    setShown(touch_canvas, false);
    setShown(touch_Penal, false);
    Engine& e = engine();
    e.adMediation().initialise(True);
    if (AdManager* ads = AdManager::instance.get()) {
        ads->showInterstitial();
    } else {
        logInfo("no ad facade: interstitial request dropped");
    }
    // Stops scaled time only after the panel and ad request are done; RestartMap sets the scale
    // back to 1.
    e.time().setTimeScale(0.0f);
    e.setListenerVolume(0.0f);
}

void FPSPlayer::RestartMap() {
    // deathSequence leaves the time scale at 0, so time is set running again before the fade
    // begins.
    engine().time().setTimeScale(1.0f);
    if (LevelLoadFade* fade = levelLoadFadeRef.get()) {
        fade->stopAllRoutines();
        fade->FadeAndLoadLevel(kFadeBlack, kDeathFadeLength, false);
    }
    restarting = true;
    // Clears the held movement, sprint and fire so that none of them carries on during the fade.
    if (FPSRigidBodyWalker* walker = FPSWalkerComponent.get()) {
        walker->inputX = 0.0f;
        walker->inputY = 0.0f;
        walker->cancelSprint = true;
    }
    if (WeaponBehavior* current = weapon()) current->shooting = false;
}

// ---------------------------------------------------------------------------------------------------
// Bullet time

Routine FPSPlayer::ActivateBulletTime(float duration) {
    // A call while bullet time is running is dropped and doesn't extend it. The routine only keeps
    // the flag up for the duration; it doesn't change the time scale itself.
    if (bulletTimeActive) co_return;
    bulletTimeActive = true;
    // The caller may start this on any component: past a wait the hub is reached through a handle.
    const Handle<FPSPlayer> self = this;
    // Fetched before the first wait, so the loop can read the clock without going through the hub.
    // Polling makes the end up to about one interval late, and a duration of 0 still lasts one
    // poll.
    const Time& clock = time();
    const double start = clock.now();
    while (!(clock.now() > start + duration)) co_await waitSeconds(kBulletTimePoll);
    // The handle gives null if the hub has gone during a wait, and then there is no flag left to
    // clear.
    if (FPSPlayer* hub = self.get()) hub->bulletTimeActive = false;
}

}  // namespace precinct

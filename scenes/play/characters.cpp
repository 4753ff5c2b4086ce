/*
 * Assembles a complete character from two inputs: a constant kit shared by its whole faction, and
 * a placement that belongs to the one character. The root object receives the components for
 * sound, animation, navigation, behaviour, attack and health, while the limbs below it receive the
 * hit relays. Order matters: the body must exist before the hat, hit relays and gun can look up
 * its limbs, and the gun comes last because it fills in fields of both the attack and the health
 * component.
 */
#include "scenes/play/characters.h"

#include <algorithm>
#include <string_view>

#include "common/layers.h"
#include "common/tags.h"
#include "npc/ai.h"
#include "npc/character_damage.h"
#include "npc/location_damage.h"
#include "npc/npc_attack.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/character/character_body.h"
#include "platform/character/character_builder.h"
#include "platform/character/limb_clips.h"
#include "platform/kits/health_bar.h"
#include "platform/navigation/nav_agent.h"
#include "platform/scene.h"
#include "scenes/play/arsenal.h"
#include "scenes/play/arsenal_sounds.h"
#include "scenes/play/arsenal_table.h"
#include "scenes/play/character_sounds.h"
#include "scenes/play/shapes.h"

namespace precinct {
namespace {

constexpr float kEyeHeight = 1.6f;  // the eyes of a 1.8 m body, above its feet
constexpr float kAgentRadius = 0.4f;
constexpr float kAgentHeight = 1.8f;
constexpr float kTurnSpeed = 360.0f;  // degrees per second
constexpr glm::vec4 kFlashColour{1.0f, 0.85f, 0.4f, 1.0f};
constexpr glm::vec3 kFlashSize{0.12f, 0.12f, 0.12f};

// Everything that sets one faction's characters apart.
struct FactionKit {
    // The initial values in this struct are live settings, not placeholders. Criminals keep all
    // the behaviour and attack values, soldiers keep the listening range, run speed, shoot angle
    // and stopping distance, and zombies keep the bar colour, so changing one here changes those
    // factions too.
    BodyProportions body;
    CharacterLook look;
    glm::vec4 hat{0.0f};  // no hat when transparent
    glm::vec3 hatSize{0.0f};
    glm::vec4 bar{0.8f, 0.1f, 0.1f, 1.0f};
    float hitPoints = 100.0f;
    // Behaviour.
    float shootRange = 15.0f;
    float attackRange = 30.0f;
    float listenRange = 30.0f;
    float walkSpeed = 1.0f;
    float runSpeed = 5.0f;
    float shootAngle = 3.0f;
    float stoppingDistance = 0.5f;
    // Attack.
    bool melee = false;
    float damage = 5.0f;
    int burstShots = 2;
    float inaccuracy = 0.5f;
};

FactionKit soldierKit() {
    FactionKit k;
    k.look = {{0.78f, 0.6f, 0.47f, 1.0f}, {0.33f, 0.4f, 0.2f, 1.0f}, {0.28f, 0.33f, 0.18f, 1.0f}};
    k.hat = {0.22f, 0.27f, 0.14f, 1.0f};
    k.hatSize = {0.26f, 0.12f, 0.28f};
    k.bar = {0.15f, 0.75f, 0.2f, 1.0f};
    k.hitPoints = 150.0f;
    k.shootRange = 20.0f;
    k.attackRange = 35.0f;
    k.walkSpeed = 1.4f;
    k.damage = 7.0f;
    k.burstShots = 3;
    k.inaccuracy = 0.4f;
    return k;
}

FactionKit criminalKit() {
    FactionKit k;
    // Stocky: a broad chest, heavy arms and legs.
    k.body.chest = {0.45f, 0.21f, 24.0f};
    k.body.upperArm = {0.3f, 0.065f, 3.0f};
    k.body.lowerArm = {0.3f, 0.055f, 2.4f};
    k.body.upperLeg = {0.44f, 0.085f, 9.0f};
    k.body.shoulderSpacing = 0.29f;
    k.look = {{0.72f, 0.52f, 0.4f, 1.0f}, {0.7f, 0.1f, 0.1f, 1.0f}, {0.14f, 0.18f, 0.32f, 1.0f}};
    k.hat = {0.06f, 0.06f, 0.06f, 1.0f};
    k.hatSize = {0.24f, 0.08f, 0.25f};
    k.hitPoints = 80.0f;
    return k;
}

FactionKit zombieKit() {
    FactionKit k;
    // Gaunt: thin limbs, long arms, a narrow chest.
    k.body.chest = {0.47f, 0.15f, 16.0f};
    k.body.upperArm = {0.34f, 0.035f, 2.0f};
    k.body.lowerArm = {0.34f, 0.03f, 1.6f};
    k.body.upperLeg = {0.46f, 0.055f, 7.0f};
    k.body.lowerLeg = {0.46f, 0.045f, 3.5f};
    k.body.shoulderSpacing = 0.22f;
    k.look = {{0.5f, 0.62f, 0.42f, 1.0f}, {0.42f, 0.32f, 0.22f, 1.0f}, {0.3f, 0.24f, 0.18f, 1.0f}};
    k.hitPoints = 120.0f;
    // The stopping distance below, 1.2, has to stay under this reach of 2.2; otherwise a zombie
    // could halt too far from its target to strike.
    k.shootRange = 2.2f;
    k.attackRange = 25.0f;
    k.listenRange = 20.0f;
    k.walkSpeed = 0.8f;
    k.runSpeed = 3.5f;
    k.shootAngle = 15.0f;
    k.stoppingDistance = 1.2f;
    k.melee = true;
    k.damage = 10.0f;
    k.burstShots = 0;
    return k;
}

// Each kit is built once, on the first call, and lives until the program ends, so callers may hold
// the reference. Criminal leaves the switch and shares the final return, which also catches a
// value outside the enum.
const FactionKit& kitOf(Faction faction) {
    static const FactionKit soldier = soldierKit();
    static const FactionKit criminal = criminalKit();
    static const FactionKit zombie = zombieKit();
    switch (faction) {
        case Faction::Soldier:
            return soldier;
        case Faction::Zombie:
            return zombie;
        case Faction::Criminal:
            break;
    }
    return criminal;
}

// Matches the name exactly and returns null when no row has it. The pointer refers to the table's
// own row, not to a copy.
const ArsenalRow* arsenalRow(std::string_view name) {
    for (const ArsenalRow& row : arsenalTable())
        if (row.name == name) return &row;
    return nullptr;
}

// The torso is the baseline at 1. A hit worth 25 there scales to 100 on the head, 15 on an arm and
// 17.5 on a leg.
float multiplierOf(Limb limb) {
    switch (limb) {
        case Limb::Head:
            return kHeadMultiplier;
        case Limb::UpperArm_L:
        case Limb::LowerArm_L:
        case Limb::UpperArm_R:
        case Limb::LowerArm_R:
            return kArmMultiplier;
        case Limb::UpperLeg_L:
        case Limb::LowerLeg_L:
        case Limb::UpperLeg_R:
        case Limb::LowerLeg_R:
            return kLegMultiplier;
        case Limb::Pelvis:
        case Limb::Chest:
            break;
    }
    return 1.0f;
}

// The gun in the right hand, along the forearm (raised with it when aiming), its muzzle flash at
// the far end of the barrel.
void buildGun(Scene& scene, CharacterBody& body, const BodyProportions& p, const ArsenalRow& row,
              CharacterDamage& health, NPCAttack& attack) {
    // The forearm extends along its own negative Y, so the gun's origin sits at the hand end and
    // the parts below continue in that direction.
    SceneObject& hand = *body.limb(Limb::LowerArm_R);
    SceneObject& gun = addGroup(scene, hand, "Gun", {0.0f, -p.lowerArm.length, 0.0f});
    // Every weapon except the pistol gets the long barrel, so a new row in the arsenal table looks
    // like a long gun unless it is handled here.
    const bool long_gun = row.name != "Pistol";
    const float barrel = long_gun ? 0.45f : 0.2f;
    addShape(scene, gun, "Grip", {0.0f, -0.04f, -0.06f}, {0.04f, 0.08f, 0.05f},
             {{0.1f, 0.1f, 0.1f, 1.0f}, {}});
    addShape(scene, gun, "Barrel", {0.0f, -barrel, 0.0f}, {0.05f, barrel, 0.07f},
             {{0.15f, 0.15f, 0.16f, 1.0f}, {}});
    // Shapes are placed by their base, so the flash is lowered by its own height to touch the
    // muzzle. For a pistol the barrel spans -0.2 to 0 and the flash -0.32 to -0.2.
    SceneObject& flash = addShape(scene, gun, "MuzzleFlash", {0.0f, -barrel - kFlashSize.y, 0.0f}, kFlashSize,
                                  {kFlashColour, {}, MeshKind::Sphere});
    MeshRenderer& flashRenderer = *flash.get<MeshRenderer>();
    flashRenderer.dynamic = true;
    // Starts hidden, so no flash shows at the muzzle before a shot; the attack gets the renderer
    // to switch.
    flashRenderer.setEnabled(false);
    attack.muzzleFlash = flashRenderer;
    attack.firesnd = arsenalClip(row.fireSnd);
    // The held gun and its pickup come from the same arsenal row, which keeps the dropped weapon
    // the same as the one carried.
    health.gunObj = gun;
    health.gunItem = weaponDropTemplate(row);
}

// Combines what the faction decides (ranges, speeds, sounds) with what the placement decides (post
// and route). It touches only the AI component, so the attack and health settings are made
// elsewhere.
void setUpBehaviour(AI& ai, const FactionKit& kit, const CharacterPlacement& placement) {
    const CharacterSounds& sounds = characterSounds();
    // The enum's numeric values are passed on as faction numbers, so renumbering the enum changes
    // what the AI receives.
    ai.factionNum = static_cast<int>(placement.faction);
    ai.eyeHeight = kEyeHeight;
    ai.shootRange = kit.shootRange;
    ai.attackRange = kit.attackRange;
    ai.listenRange = kit.listenRange;
    ai.walkSpeed = kit.walkSpeed;
    ai.runSpeed = kit.runSpeed;
    ai.shootAngle = kit.shootAngle;
    ai.footSteps = sounds.footsteps;
    // Patrol has no flag of its own: it is the case where both of these are false, leaving the
    // route and first waypoint to direct the character.
    ai.standWatch = placement.post == Post::Guard;
    ai.huntPlayer = placement.post == Post::Hunt;
    ai.waypointGroup = placement.route;
    ai.firstWaypoint = placement.firstWaypoint;
    // Only soldiers take orders, so only they get the follow switch and the acknowledging click.
    // Criminals add nothing to the common settings.
    switch (placement.faction) {
        case Faction::Soldier:
            ai.followOnUse = true;
            ai.stayFx1 = ai.stayFx2 = ai.followFx1 = ai.followFx2 = sounds.acknowledge;
            ai.moveToFx1 = ai.moveToFx2 = sounds.acknowledge;
            break;
        case Faction::Zombie:
            ai.alertSnds = sounds.groans;
            ai.tauntSnds = sounds.groans;
            break;
        case Faction::Criminal:
            break;
    }
}

}  // namespace

// The city builder also uses these words to name character objects, as in "Zombie 3", so changing
// one changes object paths in the scene.
const char* factionName(Faction faction) {
    switch (faction) {
        case Faction::Soldier:
            return "Soldier";
        case Faction::Zombie:
            return "Zombie";
        case Faction::Criminal:
            break;
    }
    return "Criminal";
}

SceneObject& buildCharacter(Scene& scene, SceneObject& parent, std::string name,
                            const CharacterPlacement& placement) {
    const FactionKit& kit = kitOf(placement.faction);
    SceneObject& root = scene.create(std::move(name), &parent);
    root.setLayer(layer::kNpc);
    // Position and yaw are local, so the same placement works under any district, wherever its
    // parent stands.
    root.transform.setLocalPosition(placement.position);
    root.transform.setLocalEulerAngles({0.0f, placement.yaw, 0.0f});

    // The attack's own source comes first: the attack takes the first one on its object.
    root.add<AudioSource>().playOnEnable = false;
    CharacterBody& body = buildCharacterBody(scene, root, kit.body, layer::kNpc, kit.look);
    if (kit.hat.w > 0.0f) {
        SceneObject& head = *body.limb(Limb::Head);
        // Sinks the hat halfway into the top of the head. The soldier's helmet, 0.12 high, starts
        // 0.06 below the crown and ends 0.06 above it.
        addShape(scene, head, "Hat", {0.0f, kit.body.head.length - kit.hatSize.y * 0.5f, 0.0f}, kit.hatSize,
                 {kit.hat, {}});
    }
    Animator& animator = root.add<Animator>();
    addCharacterAnimation(animator, stockLimbClips(), kit.melee);
    body.drive(animator);

    NavAgent& agent = root.add<NavAgent>();
    agent.radius = kAgentRadius;
    agent.height = kAgentHeight;
    agent.angularSpeed = kTurnSpeed;
    agent.stoppingDistance = kit.stoppingDistance;

    AI& ai = root.add<AI>();
    setUpBehaviour(ai, kit, placement);

    NPCAttack& attack = root.add<NPCAttack>();
    attack.isMeleeAttack = kit.melee;
    attack.damage = kit.damage;
    attack.burstShots = kit.burstShots;
    attack.inaccuracy = kit.inaccuracy;
    // Armed characters get their firing sound from the arsenal row when the gun is built; bare
    // hands have no row, so the swing is set here.
    if (kit.melee) attack.firesnd = arsenalClip(WeaponSound::Swing);

    const CharacterSounds& sounds = characterSounds();
    // Each limb has its own relay carrying its own multiplier, so the limb that was struck decides
    // the damage. All relays of a character point to the same AI, and only the head's has the
    // extra crack.
    for (Limb l : kLimbs) {
        SceneObject& limb = *body.limb(l);
        limb.tag = std::string(tag::kFlesh);
        LocationDamage& part = limb.add<LocationDamage>();
        part.AIComponent = ai;
        part.damageMultiplier = multiplierOf(l);
        if (l == Limb::Head) part.headShot = sounds.headShot;
    }

    HealthBar& bar = root.add<HealthBar>();
    // The bar's maximum must equal the hit points given to the health component below, or a full
    // bar would not mean full health.
    bar.maxValue = kit.hitPoints;
    bar.fillColor = kit.bar;

    CharacterDamage& health = root.add<CharacterDamage>();
    health.hitPoints = kit.hitPoints;
    // Spreads the cries over neighbouring characters without a random draw: with three takes,
    // first waypoints 1, 2, 3 and 4 pick takes 1, 2, 0 and 1. The remainder keeps the index in
    // range, but the list must not be empty.
    health.dieSound = sounds.dying[static_cast<std::size_t>(placement.firstWaypoint) % sounds.dying.size()];
    // The smg flag counts only for criminals, since soldiers are matched first. A zombie gets a
    // name here too, but the melee test below ignores it.
    const char* gunName = placement.faction == Faction::Soldier ? "M4" : placement.smg ? "MP5" : "Pistol";
    // A name without an arsenal row leaves the character complete but unarmed, with no firing
    // sound, muzzle flash or weapon to drop.
    if (!kit.melee)
        if (const ArsenalRow* row = arsenalRow(gunName))
            buildGun(scene, body, kit.body, *row, health, attack);
    return root;
}

}  // namespace precinct

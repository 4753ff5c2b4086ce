// The hub's use ray: picking up "Usable" objects with a tap, the pickup crosshair sprites, friendly
// characters' orders and the backstab check.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "npc/ai.h"
#include "npc/character_damage.h"
#include "npc/location_damage.h"
#include "npc/npc_registry.h"
#include "platform/physics/box_collider.h"
#include "player/fps_player.h"
#include "player/hub_fixture.h"
#include "player/usable_pickup.h"

namespace precinct::testing {
namespace {

// Records the messages its object hears, with their argument.
class MessageJournal : public Component {
public:
    // Keeps the messages in the order they arrive, since one test checks that order. The pointers
    // are only compared and are not owned.
    void onMessage(Message message, SceneObject* argument) override { heard.emplace_back(message, argument); }
    std::vector<std::pair<Message, SceneObject*>> heard;
};

class TestPickup : public UsablePickup {
public:
    TestPickup(Kind kind, std::string sprite) : UsablePickup(kind), sprite_(std::move(sprite)) {}
    // Returns a reference to the member, so it is valid only as long as the pickup exists.
    const std::string& reticleSprite() const override { return sprite_; }

private:
    std::string sprite_;
};

// A box in front of the view, within reach, that the tests dress as a pickup or a character.
class UseTest : public HubTest {
protected:
    // Straight ahead of the eye along +Z, so the use ray meets the box without the tests turning
    // the view.
    static constexpr glm::vec3 kInReach = kEye + glm::vec3(0.0f, 0.0f, 1.5f);

    UseTest() {
        frame();
        run(0.5f);  // the use ray waits 0.4 s after the walker's last sprint (none: at 0)
    }

    // An object tagged "Usable" whose collider sits on a child, as pickups with models have it; the
    // journal is on the root, so it hears what is sent upwards.
    MessageJournal& usable(glm::vec3 position = kInReach) {
        SceneObject& root = scene().create("Pickup");
        root.transform.setPosition(position);
        MessageJournal& journal = root.add<MessageJournal>();
        SceneObject& body = scene().create("Pickup Body", &root);
        body.tag = "Usable";
        body.add<BoxCollider>().setSize(glm::vec3(0.5f));
        // The target is the child that carries the collider, not the root with the journal. Tests
        // that move, retag or extend the pickup must change the object the ray hits.
        target = body;
        return journal;
    }
    AI& character(glm::vec3 position = kInReach) {
        SceneObject& o = scene().create("Character");
        o.setLayer(13);
        o.transform.setPosition(position);
        o.add<BoxCollider>().setSize(glm::vec3(0.5f));
        AI& ai = o.add<AI>();
        // The link to the damage component is set by hand, and the backstab test reaches the
        // character's hit points through it.
        ai.CharacterDamageComponent = &o.add<CharacterDamage>();
        target = o;
        return ai;
    }
    const std::string& crosshairSprite() { return crosshair->sprite; }

    ObjectHandle target;
};

// --- Picking up ---

struct TapCase {
    const char* name;
    int holdFrames;
    bool picksUp;  // the frame after the release must still be within 0.4 s of the press
};

// A frame lasts 0.02 s and the pickup comes one frame after the release. Held for 18 frames it
// falls on the 19th, 19 * 0.02 = 0.38 s; held for 21 it would fall on the 22nd, at 0.44 s.
const TapCase kTaps[] = {
    {"AQuickTap", 5, true},
    {"AlmostTooLong", 18, true},  // picked up 0.38 s after the press
    {"JustTooLong", 21, false},   // the pickup frame would be 0.44 s after it
    {"AHold", 25, false},
};

class TapTest : public UseTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, ATapPicksUpOnTheFrameAfterItsRelease) {
    const TapCase& c = GetParam();
    MessageJournal& journal = usable();
    // One frame with the object in view comes before the press, so the hub has had a chance to
    // find it.
    frame();
    tap("Use", c.holdFrames);
    EXPECT_TRUE(journal.heard.empty()) << "picked up on the release frame";
    frame();
    EXPECT_EQ(!journal.heard.empty(), c.picksUp);
}

INSTANTIATE_TEST_SUITE_P(Presses, TapTest, ::testing::ValuesIn(kTaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UseTest, APickupHearsPickUpItemWithThePlayerThenActivateObject) {
    MessageJournal& journal = usable();
    frame();
    tap("Use", 5);
    frame();
    // An assertion, not an expectation, because the lines below index into the list.
    ASSERT_EQ(journal.heard.size(), 2u);
    EXPECT_EQ(journal.heard[0], std::make_pair(Message::PickUpItem, &hub->object()));
    // The cast gives the pair a SceneObject pointer type; a bare nullptr would make a pair of
    // another type than the journal's.
    EXPECT_EQ(journal.heard[1], std::make_pair(Message::ActivateObject, static_cast<SceneObject*>(nullptr)));
}

TEST_F(UseTest, OneTapPicksUpOnce) {
    MessageJournal& journal = usable();
    frame();
    tap("Use", 5);
    run(1.0f);
    // One pickup sends two messages, so a repeated one would make four. The full second lasts well
    // beyond the 0.4 s tap window.
    EXPECT_EQ(journal.heard.size(), 2u);
}

TEST_F(UseTest, APickupOutOfReachIsNotUsed) {
    // Twice the distance of the box the other tests use, on the same line of sight, so only the
    // reach differs.
    MessageJournal& journal = usable(kEye + glm::vec3(0.0f, 0.0f, 3.0f));
    frame();
    tap("Use", 5);
    frame();
    EXPECT_TRUE(journal.heard.empty());
}

TEST_F(UseTest, AnUntaggedObjectIsNotUsed) {
    MessageJournal& journal = usable();
    // The tag is taken from the object with the collider; everything else matches a pickup that
    // works.
    target->tag = "Untagged";
    frame();
    tap("Use", 5);
    frame();
    EXPECT_TRUE(journal.heard.empty());
}

TEST_F(UseTest, NothingIsUsedWhileReloading) {
    MessageJournal& journal = usable();
    aim->reloading = true;
    frame();
    tap("Use", 5);
    frame();
    EXPECT_TRUE(journal.heard.empty());
}

// --- The crosshair sprite ---

TEST_F(UseTest, AUsableObjectShowsThePickupSpriteAndLookingAwayTheAimingOne) {
    usable();
    frame();
    EXPECT_EQ(crosshairSprite(), "pickup");
    EXPECT_TRUE(hub->crosshairTextureState);
    // Only the body moves, out of reach along the same line, so the ray loses its target without
    // the view turning.
    target->transform.setPosition(kEye + glm::vec3(0.0f, 0.0f, 10.0f));
    frame();
    EXPECT_EQ(crosshairSprite(), "aiming");
    EXPECT_FALSE(hub->crosshairTextureState);
}

struct ReticleCase {
    const char* name;
    UsablePickup::Kind kind;
    bool inventoryFull;
    bool carried;
    bool dropWillDupe;
    bool removeOnUse;
    bool useSwapReticle;
    const char* own;       // the pickup's own sprite
    const char* expected;  // swap for a new weapon into a full inventory, refusal for one that stays
};

using Kind = UsablePickup::Kind;
// A refusal comes before a swap: the full inventory that already carries the weapon shows the
// refusal. A carried weapon is refused only if it would stay behind, and the health and ammunition
// rows show that a full inventory matters to weapons alone.
const ReticleCase kReticles[] = {
    {"FullInventoryOffersASwap", Kind::Weapon, true, false, false, true, true, "gun", "swap"},
    {"FullInventoryWithoutSwapsShowsThePickups", Kind::Weapon, true, false, false, true, false, "gun", "gun"},
    {"RoomLeftShowsThePickups", Kind::Weapon, false, false, false, true, true, "gun", "gun"},
    {"ACarriedWeaponThatStaysIsRefused", Kind::Weapon, false, true, false, false, true, "gun", "noPickup"},
    {"ACarriedWeaponThatGoesShowsThePickups", Kind::Weapon, false, true, false, true, true, "gun", "gun"},
    {"ADuplicateThatStaysIsRefused", Kind::Weapon, false, false, true, false, true, "gun", "noPickup"},
    {"FullAndCarriedIsRefusedNotSwapped", Kind::Weapon, true, true, false, false, true, "gun", "noPickup"},
    {"AWeaponWithoutASpriteShowsTheDefault", Kind::Weapon, false, false, false, true, true, "", "pickup"},
    {"HealthShowsItsOwn", Kind::Health, true, false, false, true, true, "medkit", "medkit"},
    {"AmmunitionWithoutASpriteShowsTheDefault", Kind::Ammo, true, false, false, true, true, "", "pickup"},
};

class ReticleTest : public UseTest, public ::testing::WithParamInterface<ReticleCase> {};

TEST_P(ReticleTest, TheCrosshairShowsWhatUsingThePickupWouldDo) {
    const ReticleCase& c = GetParam();
    // Slot 1 is the weapon the pickup offers through its weaponNumber, so the two numbers have to
    // stay the same.
    WeaponBehavior& offered = *slot(1);
    offered.haveWeapon = c.carried;
    offered.dropWillDupe = c.dropWillDupe;
    weapons->maxWeapons = 2;
    weapons->totalWeapons = c.inventoryFull ? 2 : 1;
    hub->useSwapReticle = c.useSwapReticle;
    usable();
    TestPickup& pickup = target->add<TestPickup>(c.kind, c.own);
    pickup.weaponNumber = 1;
    pickup.removeOnUse = c.removeOnUse;
    frame();
    // Checks the hub's choice and the image separately, so a failure tells a wrong choice from one
    // that never reached the crosshair.
    EXPECT_EQ(hub->pickupTex, c.expected);
    EXPECT_EQ(crosshairSprite(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Pickups, ReticleTest, ::testing::ValuesIn(kReticles),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Characters ---

TEST_F(UseTest, UseOnAFriendlyCharacterOrdersIt) {
    AI& friendly = character();
    friendly.followOnUse = true;
    frame();
    EXPECT_EQ(crosshairSprite(), "pickup");
    press("Use");
    // Unlike a pickup, the order needs no further frame after the press.
    EXPECT_TRUE(friendly.followPlayer);
    EXPECT_TRUE(hub->AIComponent == Handle<AI>(friendly));
}

TEST_F(UseTest, AnEnemyTakesNoOrders) {
    AI& enemy = character();
    enemy.followOnUse = true;
    // Only the faction differs from the friendly character above, so it alone stops the order and
    // the pickup sprite.
    enemy.factionNum = 2;
    frame();
    EXPECT_EQ(crosshairSprite(), "aiming");
    press("Use");
    EXPECT_FALSE(enemy.followPlayer);
}

TEST_F(UseTest, UseOnTheGroundSendsTheFollowersThere) {
    SceneObject& manager = scene().create(kNpcManagerName);
    NPCRegistry& registry = manager.add<NPCRegistry>();
    // The follower stands off to the side, so the ray passes it and reaches the ground box.
    AI& follower = character(glm::vec3(5.0f, 0.0f, 0.0f));
    follower.followPlayer = true;
    registry.Npcs.push_back(Handle<Component>(&follower));
    SceneObject& ground = staticBox({0.0f, 0.0f, 20.0f}, {10.0f, 10.0f, 1.0f}, "Street");
    ground.setLayer(0);
    // The hub looks the registry up at start, before this one existed.
    hub->NPCRegistryComponent = registry;
    frame();
    press("Use");
    EXPECT_TRUE(follower.orderedMove);
    // The box is 1 deep and centred at z = 20, so the ray meets its near face at 20 - 0.5 = 19.5,
    // and that point becomes the follower's new position to hold.
    EXPECT_NEAR(follower.startPosition.z, 19.5f, 1e-3f);
    // The order carries the time of the frame that handled the press, one frame behind the clock
    // read here.
    EXPECT_NEAR(hub->moveCommandedTime, now() - kFrame, 1e-4f);
}

struct BackstabCase {
    const char* name;
    bool meleeWeapon;
    bool playerIsBehind;
    float characterHealth;
    bool throughBodyPart;
    bool canBackstab;  // a melee weapon, from behind, on a living character
};

// The first two rows meet every condition, and each of the other three breaks exactly one of them.
const BackstabCase kBackstabs[] = {
    {"FromBehindWithAKnife", true, true, 100.0f, false, true},
    {"ThroughABodyPart", true, true, 100.0f, true, true},
    {"WithAGun", false, true, 100.0f, false, false},
    {"FacingIt", true, false, 100.0f, false, false},
    {"ItIsDead", true, true, 0.0f, false, false},
};

class BackstabTest : public UseTest, public ::testing::WithParamInterface<BackstabCase> {};

TEST_P(BackstabTest, BackstabNeedsAKnifeBehindALivingCharacter) {
    const BackstabCase& c = GetParam();
    WeaponBehavior& knife = *slot(1);
    // The swing delay alone tells the two kinds of weapon apart here: 0.2 makes slot 1 a melee
    // weapon, 0 a gun.
    knife.meleeSwingDelay = c.meleeWeapon ? 0.2f : 0.0f;
    holdWeapon(knife);
    AI& npc = character();
    npc.playerIsBehind = c.playerIsBehind;
    npc.CharacterDamageComponent->hitPoints = c.characterHealth;
    if (c.throughBodyPart) {
        // The character's own collider moves away; a body part in view relays to it.
        target->get<BoxCollider>()->setEnabled(false);
        SceneObject& part = scene().create("Spine", &*target);
        part.setLayer(13);
        part.add<BoxCollider>().setSize(glm::vec3(0.4f));
        // The link to the AI lets the hub get from the part it hits to the character's health and
        // to whether the player is behind it.
        part.add<LocationDamage>().AIComponent = npc;
    }
    frame();
    EXPECT_EQ(hub->canBackstab, c.canBackstab);
}

INSTANTIATE_TEST_SUITE_P(Characters, BackstabTest, ::testing::ValuesIn(kBackstabs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace precinct::testing

// The player's weapons as a mission hands them out: the slots the shop names hold the guns it sells,
// every mission carries the pistol, the knife and the grenades, each gun handles in its own way, and a
// dropped weapon lands in the street as something to pick up again.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/layers.h"
#include "common/tags.h"
#include "flow/gun_selection.h"
#include "flow/level/play_scene_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "player/usable_pickup.h"
#include "scenes/play/arsenal.h"
#include "scenes/play/object_pool.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"

namespace precinct::testing {
namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

class ArsenalTest : public PlaySceneTest {
protected:
    void startWith(int equipeItem) {
        engine.store().setInt(progress::kEquipeItem, equipeItem);
        loadMission(1);
        frames(1);
    }
    PlayerWeapons& weapons() { return *manager().playerWeapons; }
    SceneObject& slotObject(int slot) { return *weapons().weaponOrder[static_cast<std::size_t>(slot)]; }
    WeaponBehavior& slot(int n) { return *slotObject(n).get<WeaponBehavior>(); }
    int slotCount() { return static_cast<int>(weapons().weaponOrder.size()); }
    // A gun fires rounds along a ray: not empty hands, not a blade, not a thrown weapon.
    bool isGun(int n) {
        const WeaponBehavior& w = slot(n);
        return !w.unarmed && w.meleeSwingDelay == 0.0f && w.projectilePoolIndex == 0;
    }
};

// Select in the shop writes the item's slot; the mission then starts with that gun in hand.
class ShopItemTest : public ArsenalTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShopItemTest, TheSlotTheShopNamesHoldsItsGunAndStartsInHand) {
    const GunSelection shop;
    const int item = GetParam();
    const int chosen = shop.weaponOrder[static_cast<std::size_t>(item)];
    startWith(chosen);
    ASSERT_LT(chosen, slotCount());
    EXPECT_TRUE(upper(slotObject(chosen).name).starts_with(shop.gunNames[static_cast<std::size_t>(item)]))
        << slotObject(chosen).name << " for " << shop.gunNames[static_cast<std::size_t>(item)];
    EXPECT_EQ(weapons().currentWeapon, chosen);
    EXPECT_TRUE(slotObject(chosen).activeSelf());
    const WeaponBehavior& gun = slot(chosen);
    EXPECT_TRUE(isGun(chosen));
    EXPECT_TRUE(gun.haveWeapon);
    EXPECT_TRUE(gun.cycleSelect);
    EXPECT_TRUE(gun.droppable);
    EXPECT_TRUE(gun.addsToTotalWeaps);
    EXPECT_TRUE(gun.weaponDropObj);
}

INSTANTIATE_TEST_SUITE_P(WeaponItems, ShopItemTest, ::testing::Range(0, kWeaponItemCount));

TEST_F(ArsenalTest, ShopWeaponsAreCarriedOnlyOnceChosen) {
    const GunSelection shop;
    startWith(kEmptyHandsSlot);
    for (int chosen : shop.weaponOrder) EXPECT_FALSE(slot(chosen).haveWeapon) << slotObject(chosen).name;
}

TEST_F(ArsenalTest, EveryMissionCarriesThePistolTheKnifeAndTheGrenades) {
    startWith(kEmptyHandsSlot);
    std::vector<std::string> carried;
    for (int n = kEmptyHandsSlot + 1; n < slotCount(); ++n)
        if (slot(n).haveWeapon) carried.push_back(slotObject(n).name);
    EXPECT_EQ(carried, (std::vector<std::string>{"Pistol", "Frag Grenade", "Knife"}));
    EXPECT_EQ(weapons().currentWeapon, kEmptyHandsSlot);

    // The pistol is the backup: never dropped by the player, never counted against the carry limit.
    EXPECT_EQ(weapons().backupWeapon, kPistolSlot);
    EXPECT_FALSE(slot(kPistolSlot).droppable);
    EXPECT_FALSE(slot(kPistolSlot).addsToTotalWeaps);
    // Of what is carried only the knife counts; a shop gun chosen makes two.
    EXPECT_EQ(weapons().totalWeapons, 1);
    startWith(kMp5Slot);
    EXPECT_EQ(weapons().totalWeapons, 2);
}

TEST_F(ArsenalTest, EmptyHandsCanAlwaysBeSelectedAndNeverDropped) {
    startWith(kEmptyHandsSlot);
    const WeaponBehavior& hands = slot(kEmptyHandsSlot);
    EXPECT_TRUE(hands.unarmed);
    EXPECT_TRUE(hands.cycleSelect);
    EXPECT_FALSE(hands.droppable);
    EXPECT_FALSE(hands.addsToTotalWeaps);
    EXPECT_FALSE(hands.weaponDropObj);
    EXPECT_FALSE(hands.weaponMesh) << "nothing to draw";
}

TEST_F(ArsenalTest, GrenadesAreThrownOffHandAndNeverCycledTo) {
    startWith(kEmptyHandsSlot);
    ASSERT_EQ(weapons().grenadeOrder.size(), 1u);
    EXPECT_EQ(weapons().grenadeOrder[0].get(), &slotObject(kGrenadeSlot));
    const WeaponBehavior& grenade = slot(kGrenadeSlot);
    EXPECT_EQ(grenade.weaponNumber, kGrenadeSlot);
    EXPECT_TRUE(grenade.fireOnRelease);
    EXPECT_FALSE(grenade.doReload) << "each throw comes straight from the carried count";
    EXPECT_EQ(grenade.projectilePoolIndex, kGrenadePoolIndex);
    EXPECT_FALSE(grenade.cycleSelect);
    EXPECT_FALSE(grenade.addsToTotalWeaps);
    EXPECT_FALSE(grenade.droppable);
    EXPECT_FALSE(grenade.weaponDropObj);
    EXPECT_GT(grenade.maxAmmo, 0);
}

TEST_F(ArsenalTest, EachGunHandlesInItsOwnWay) {
    startWith(kEmptyHandsSlot);
    const WeaponBehavior& pistol = slot(kPistolSlot);
    EXPECT_TRUE(pistol.semiAuto);
    EXPECT_TRUE(pistol.PistolSprintAnim) << "quick out of a sprint";

    // Automatic, about ten rounds a second, scheduled on the audio clock (below 0.3 s).
    const WeaponBehavior& mp5 = slot(kMp5Slot);
    EXPECT_FALSE(mp5.semiAuto);
    EXPECT_FALSE(mp5.fireModeSelectable);
    EXPECT_NEAR(mp5.fireRate, 0.1f, 0.02f);

    // Pellets, one shell at a time, one shot per press, slow enough for the game clock.
    const WeaponBehavior& shotgun = slot(kShotgunSlot);
    EXPECT_GT(shotgun.projectileCount, 1);
    EXPECT_EQ(shotgun.bulletsToReload, 1);
    EXPECT_LT(shotgun.bulletsToReload, shotgun.bulletsPerClip) << "so it reloads shell by shell";
    EXPECT_TRUE(shotgun.semiAuto);
    EXPECT_GE(shotgun.fireRate, 0.3f);

    // One heavy round per press through a narrow scope.
    const WeaponBehavior& sniper = slot(kSniperSlot);
    EXPECT_TRUE(sniper.semiAuto);
    EXPECT_GE(sniper.fireRate, 0.3f);
    EXPECT_LE(sniper.zoomFOV, 15.0f);
    for (int n = 0; n < slotCount(); ++n) {
        if (!isGun(n) || n == kSniperSlot) continue;
        EXPECT_GT(sniper.damage, slot(n).damage * slot(n).projectileCount) << slotObject(n).name;
    }

    // Bursts or automatic by the fire-mode control, starting automatic.
    const WeaponBehavior& m4 = slot(kM4Slot);
    EXPECT_TRUE(m4.fireModeSelectable);
    EXPECT_TRUE(m4.burstAndAuto);
    EXPECT_FALSE(m4.semiAuto);
    EXPECT_GT(m4.burstShots, 1);

    // The blade strikes after its swing, within arm's reach.
    const WeaponBehavior& knife = slot(kKnifeSlot);
    EXPECT_GT(knife.meleeSwingDelay, 0.0f);
    EXPECT_LE(knife.range, 3.0f);
    EXPECT_GE(knife.bulletsPerClip, 1) << "a melee weapon never runs dry";

    for (int n = 0; n < slotCount(); ++n)
        if (isGun(n)) {
            SCOPED_TRACE(slotObject(n).name);
            EXPECT_TRUE(slot(n).offhandMeleeAttack) << "a gun can strike with the melee control";
            EXPECT_GT(slot(n).bulletsPerClip, 0);
            EXPECT_GE(slot(n).maxAmmo, slot(n).ammo);
        }
}

// A ray from behind the player, through the body, at a wall in front: a gun's mask lets it through the
// player's own colliders to the wall.
TEST_F(ArsenalTest, ShotsPassThroughThePlayersOwnColliders) {
    startWith(kEmptyHandsSlot);
    frames(30);  // the player stands on the street
    const Transform& body = object("Player").transform;
    const glm::vec3 forward = body.forward();
    SceneObject& wall = engine.scene().create("Test Wall");
    wall.transform.setPosition(body.position() + forward * 3.0f);
    wall.transform.setRotation(body.rotation());
    wall.add<BoxCollider>().setSize({4.0f, 4.0f, 0.2f});
    frames(1);
    PhysicsWorld& physics = *PhysicsWorld::of(engine);
    for (int n = 0; n < slotCount(); ++n) {
        if (!isGun(n)) continue;
        SCOPED_TRACE(slotObject(n).name);
        Hit hit;
        ASSERT_TRUE(
            physics.raycast(body.position() - forward * 1.0f, forward, hit, 10.0f, slot(n).bulletMask));
        EXPECT_EQ(hit.object(), &wall);
    }
}

TEST_F(ArsenalTest, GunsHaveAHiddenMuzzleFlashAtTheirShotOrigin) {
    startWith(kEmptyHandsSlot);
    for (int n = 0; n < slotCount(); ++n) {
        if (!isGun(n)) continue;
        SCOPED_TRACE(slotObject(n).name);
        const WeaponBehavior& gun = slot(n);
        const SceneObject* model = gun.weaponMesh.get();
        const SceneObject* flash = gun.muzzleFlash.get();
        const SceneObject* origin = gun.shotOrigin.get();
        ASSERT_TRUE(model && flash && origin);
        EXPECT_EQ(flash->parent(), model);
        EXPECT_EQ(origin->parent(), model);
        EXPECT_FALSE(flash->get<MeshRenderer>()->enabled()) << "dark until a shot";
        EXPECT_LT(glm::distance(flash->transform.localPosition(), origin->transform.localPosition()), 0.1f);
        // The muzzle is the front of the gun: no part reaches further along the barrel.
        for (const SceneObject* part : model->children()) {
            if (part == flash || part == origin) continue;
            EXPECT_LE(part->transform.localPosition().z, origin->transform.localPosition().z) << part->name;
        }
    }
}

TEST_F(ArsenalTest, WeaponsAreDrawnByTheWeaponCameraAlone) {
    startWith(kEmptyHandsSlot);
    const Camera* main = mainCamera(engine.scene());
    const Camera* weaponCamera = object("Weapon Camera").get<Camera>();
    ASSERT_TRUE(main && weaponCamera);
    std::vector<MeshRenderer*> renderers;
    object("playerWeapons").getAllInChildren<MeshRenderer>(renderers, true);
    ASSERT_FALSE(renderers.empty());
    for (const MeshRenderer* r : renderers) {
        SCOPED_TRACE(r->object().name);
        EXPECT_TRUE(maskHas(weaponCamera->cullingMask, r->object().layer()));
        EXPECT_FALSE(maskHas(main->cullingMask, r->object().layer()));
        EXPECT_TRUE(r->dynamic) << "it moves with the view";
    }
}

TEST_F(ArsenalTest, SoundsAreSynthesisedAndTellTheGunsApart) {
    startWith(kEmptyHandsSlot);
    std::vector<AudioSource*> sources;
    object("playerWeapons").getAll<AudioSource>(sources);
    EXPECT_EQ(sources.size(), 3u) << "fire, other sounds, alternate fire";
    ASSERT_TRUE(weapons().changesnd);
    EXPECT_FALSE(weapons().changesnd->samples().empty());
    std::vector<std::string> shots;
    for (int n = 0; n < slotCount(); ++n) {
        if (!isGun(n)) continue;
        SCOPED_TRACE(slotObject(n).name);
        const WeaponBehavior& gun = slot(n);
        for (const ClipRef* clip : {&gun.fireSnd, &gun.reloadSnd, &gun.readySnd, &gun.noammoSnd}) {
            ASSERT_TRUE(*clip);
            EXPECT_FALSE((*clip)->samples().empty()) << (*clip)->name() << " is heard";
        }
        shots.push_back(gun.fireSnd->name());
    }
    std::sort(shots.begin(), shots.end());
    EXPECT_EQ(std::unique(shots.begin(), shots.end()), shots.end()) << "each gun its own report";
    // A shell goes in quicker than a magazine is changed; the pump closes the shell-by-shell reload.
    EXPECT_LT(slot(kShotgunSlot).reloadSnd->length(), slot(kMp5Slot).reloadSnd->length());
    ASSERT_TRUE(slot(kShotgunSlot).reloadLastSnd);
    ASSERT_TRUE(slot(kGrenadeSlot).pullSnd);
    ASSERT_TRUE(slot(kKnifeSlot).meleeSnd);
}

// Thrown out (as the arsenal's drop does, the backup pistol at death too), each weapon lands in the
// street, still and usable. Empty hands and the grenades leave nothing behind.
TEST_F(ArsenalTest, DroppedWeaponsLandAsUsablePickupsForTheirSlot) {
    startWith(kEmptyHandsSlot);
    frames(30);
    const glm::vec3 ahead = object("Player").transform.forward();
    const glm::vec3 spot = object("RL1").transform.position() + ahead * 2.0f;
    Hit street;
    ASSERT_TRUE(
        PhysicsWorld::of(engine)->raycast(spot, {0.0f, -1.0f, 0.0f}, street, 5.0f, layerBit(layer::kWorld)));
    std::vector<std::pair<int, ObjectHandle>> drops;
    for (int n = 0; n < slotCount(); ++n) {
        if (n == kEmptyHandsSlot || n == kGrenadeSlot) {
            EXPECT_FALSE(slot(n).weaponDropObj) << slotObject(n).name;
            continue;
        }
        const glm::vec3 at =
            street.point + glm::vec3(0.0f, 1.0f + 0.5f * static_cast<float>(drops.size()), 0.0f);
        drops.emplace_back(
            n, engine.scene().spawn(slot(n).weaponDropObj, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
    }
    ASSERT_FALSE(drops.empty());
    frames(240);
    for (const auto& [n, handle] : drops) {
        SCOPED_TRACE(slotObject(n).name);
        SceneObject* drop = handle.get();
        ASSERT_TRUE(drop);
        EXPECT_EQ(drop->tag, tag::kUsable);
        std::vector<MeshRenderer*> parts;
        drop->getAllInChildren<MeshRenderer>(parts);
        EXPECT_FALSE(parts.empty());
        EXPECT_EQ(drop->layer(), layer::kWorld);
        for (const MeshRenderer* part : parts) EXPECT_EQ(part->object().layer(), layer::kWorld);
        const UsablePickup* pickup = drop->get<UsablePickup>();
        ASSERT_TRUE(pickup);
        EXPECT_EQ(pickup->kind(), UsablePickup::Kind::Weapon);
        EXPECT_EQ(pickup->weaponNumber, n);
        const RigidBody* body = drop->get<RigidBody>();
        ASSERT_TRUE(body && drop->get<BoxCollider>());
        EXPECT_LT(glm::length(body->velocity()), 0.2f) << "at rest";
        EXPECT_NEAR(drop->transform.position().y, street.point.y, 0.2f) << "on the street";
    }
}

}  // namespace
}  // namespace precinct::testing

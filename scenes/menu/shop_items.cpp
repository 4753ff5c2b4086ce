/*
 * Holds the shop's catalogue as constant tables and turns an entry into scene objects. Each item's
 * entry refers to its own array of primitive parts, and shopItems() exposes the entries in the
 * order written here. The menu scene fills its lists of models, stat panels, names and prices by
 * walking that order, so a new or moved entry shifts all of them together. buildItemModel() reads
 * only the name and the parts of an item; the texts, price and stats are for the screens.
 */
#include "scenes/menu/shop_items.h"

#include <string>

#include "platform/scene.h"

namespace precinct {
namespace {

constexpr glm::vec4 kGunMetal{0.2f, 0.21f, 0.23f, 1.0f};
constexpr glm::vec4 kSteel{0.5f, 0.52f, 0.55f, 1.0f};
constexpr glm::vec4 kWood{0.5f, 0.32f, 0.18f, 1.0f};
constexpr glm::vec4 kPolymer{0.12f, 0.12f, 0.12f, 1.0f};
constexpr glm::vec4 kOlive{0.33f, 0.37f, 0.2f, 1.0f};
constexpr glm::vec4 kWhite{0.93f, 0.93f, 0.9f, 1.0f};
constexpr glm::vec4 kRed{0.8f, 0.1f, 0.1f, 1.0f};

constexpr MeshKind kBox = MeshKind::Box;
constexpr MeshKind kCylinder = MeshKind::Cylinder;
constexpr MeshKind kSphere = MeshKind::Sphere;

// Parts overlap or touch to read as one shape, and their order only sets the number in their
// object names. A roll such as -10 tilts a part about its own centre, not about the model's
// origin.
constexpr ModelPart kMp5[] = {
    {kBox, {0.0f, 0.0f, 0.0f}, {0.45f, 0.12f, 0.06f}, kGunMetal},
    {kCylinder, {0.3f, 0.02f, 0.0f}, {0.04f, 0.2f, 0.04f}, kSteel, 90},
    {kBox, {0.06f, -0.14f, 0.0f}, {0.05f, 0.18f, 0.04f}, kPolymer, -10},
    {kBox, {-0.1f, -0.1f, 0.0f}, {0.05f, 0.12f, 0.05f}, kPolymer},
    {kBox, {-0.32f, 0.0f, 0.0f}, {0.2f, 0.06f, 0.04f}, kPolymer},
};
// `size` is given before the roll: a cylinder is long in y, and the roll of 90 lays that length
// along x. The first part's 0.6 therefore spans x from 0.25 - 0.3 = -0.05 to 0.55.
constexpr ModelPart kShotgun[] = {
    {kCylinder, {0.25f, 0.03f, 0.0f}, {0.05f, 0.6f, 0.05f}, kSteel, 90},
    {kBox, {0.25f, -0.02f, 0.0f}, {0.2f, 0.05f, 0.06f}, kWood},
    {kBox, {-0.1f, 0.0f, 0.0f}, {0.2f, 0.1f, 0.06f}, kGunMetal},
    {kBox, {-0.35f, -0.03f, 0.0f}, {0.3f, 0.09f, 0.05f}, kWood},
};
constexpr ModelPart kSniper[] = {
    {kCylinder, {0.35f, 0.02f, 0.0f}, {0.03f, 0.7f, 0.03f}, kSteel, 90},
    {kBox, {0.0f, 0.0f, 0.0f}, {0.4f, 0.09f, 0.06f}, kGunMetal},
    {kCylinder, {0.0f, 0.1f, 0.0f}, {0.05f, 0.3f, 0.05f}, kPolymer, 90},
    {kBox, {0.02f, -0.08f, 0.0f}, {0.06f, 0.08f, 0.04f}, kPolymer},
    {kBox, {-0.35f, -0.02f, 0.0f}, {0.3f, 0.1f, 0.05f}, kOlive},
};
constexpr ModelPart kM4[] = {
    {kBox, {0.0f, 0.0f, 0.0f}, {0.4f, 0.11f, 0.06f}, kPolymer},
    {kCylinder, {0.3f, 0.02f, 0.0f}, {0.035f, 0.3f, 0.035f}, kGunMetal, 90},
    {kBox, {0.0f, 0.09f, 0.0f}, {0.2f, 0.04f, 0.03f}, kPolymer},
    {kBox, {0.06f, -0.14f, 0.0f}, {0.06f, 0.18f, 0.04f}, kGunMetal, -15},
    {kBox, {-0.3f, -0.01f, 0.0f}, {0.22f, 0.08f, 0.05f}, kPolymer},
};
constexpr ModelPart kGrenade[] = {
    {kSphere, {0.0f, 0.0f, 0.0f}, {0.12f, 0.14f, 0.12f}, kOlive},
    {kCylinder, {0.0f, 0.09f, 0.0f}, {0.04f, 0.04f, 0.04f}, kSteel},
    {kBox, {0.03f, 0.06f, 0.0f}, {0.02f, 0.1f, 0.02f}, kSteel},
};
// The red bars lie on the side that faces the camera before the model turns. The box's face is at
// z = -0.12 / 2 = -0.06, and the bars, 0.01 thick and centred at -0.065, start there and stand out
// to -0.07, so the white face cannot hide them.
constexpr ModelPart kFirstAid[] = {
    {kBox, {0.0f, 0.0f, 0.0f}, {0.4f, 0.28f, 0.12f}, kWhite},
    {kBox, {0.0f, 0.0f, -0.065f}, {0.2f, 0.06f, 0.01f}, kRed},
    {kBox, {0.0f, 0.0f, -0.065f}, {0.06f, 0.2f, 0.01f}, kRed},
    {kBox, {0.0f, 0.16f, 0.0f}, {0.14f, 0.03f, 0.03f}, kWhite},
};

// Names and descriptions are the game's own texts; the sniper and M4 lines belong to each other's
// weapon, and the two consumables carry their own name and line.
const ShopItem kItems[] = {
    {"MP5",
     "Quick, Fast and Lethal.. Good for close Combats.",
     0,
     {{{"DAMAGE", 0.45f}, {"FIRE RATE", 0.9f}, {"RANGE", 0.4f}}},
     kMp5},
    {"SHOTGUN",
     "Powerfull, Lethal, High Damge To Opponent Targets.",
     500,
     {{{"DAMAGE", 0.9f}, {"FIRE RATE", 0.3f}, {"RANGE", 0.25f}}},
     kShotgun},
    {"SNIPER",
     "For Long Distance Targets and High Damage.",
     900,
     {{{"DAMAGE", 1.0f}, {"FIRE RATE", 0.15f}, {"RANGE", 1.0f}}},
     kSniper},
    {"M4",
     "Quick with more Ammo and More Weapon Range.",
     1400,
     {{{"DAMAGE", 0.6f}, {"FIRE RATE", 0.75f}, {"RANGE", 0.7f}}},
     kM4},
    {"GRENADE",
     "Good for Destroying multiple targets.",
     100,
     {{{"DAMAGE", 0.95f}, {"RADIUS", 0.7f}, {"WEIGHT", 0.3f}}},
     kGrenade},
    {"FIRST AID",
     "Heals You To Maximize Your Strenght.",
     150,
     {{{"HEALING", 1.0f}, {"SPEED", 0.8f}, {"WEIGHT", 0.2f}}},
     kFirstAid},
};

}  // namespace

// The span views a table with static storage, as do the part spans and texts inside it, so callers
// may keep them without copying.
std::span<const ShopItem> shopItems() {
    return kItems;
}

// Position, roll and scale go on the parts, while the root keeps its own transform untouched. A
// caller can therefore move or turn the whole model through the returned root without distorting
// it. An item without parts would give a bare root.
SceneObject& buildItemModel(Scene& scene, SceneObject& parent, std::string_view name, const ShopItem& item) {
    SceneObject& root = scene.create(std::string(name), &parent);
    int index = 0;
    for (const ModelPart& part : item.model) {
        SceneObject& o = scene.create(std::string(item.name) + " part " + std::to_string(index++), &root);
        o.transform.setLocalPosition(part.position);
        o.transform.setLocalEulerAngles({0.0f, 0.0f, part.roll});
        o.transform.setLocalScale(part.size);
        MeshRenderer& mesh = o.add<MeshRenderer>();
        mesh.mesh = part.mesh;
        mesh.material().color = part.colour;
    }
    return root;
}

}  // namespace precinct

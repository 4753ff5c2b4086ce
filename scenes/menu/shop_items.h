#pragma once
// The shop's six items as the menu scene shows them, in display order: four weapons, then the two
// consumables. Prices are set so the first weapon bought (the shotgun) takes a few missions' pay.
#include <array>
#include <span>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/mesh_renderer.h"

namespace precinct {

class Scene;
class SceneObject;

struct ItemStat {
    std::string_view label;
    float value = 0;  // 0..1, drawn as the fill of a bar
};

// One drawn part of an item's display model, in the model's space (metres; the model turns about
// its own vertical axis). Primitive meshes fill a unit cube, so `size` is the part's scale.
struct ModelPart {
    MeshKind mesh = MeshKind::Box;
    glm::vec3 position{0.0f};
    glm::vec3 size{1.0f};
    glm::vec4 colour{1.0f};
    float roll = 0;  // degrees about the model's forward axis (cylinders lie along x at 90)
};

struct ShopItem {
    std::string_view name;
    std::string_view description;
    int price = 0;  // coins
    std::array<ItemStat, 3> stats;
    std::span<const ModelPart> model;
};

std::span<const ShopItem> shopItems();

// Builds an item's display model below `parent`: a root named `name` with one child per part.
SceneObject& buildItemModel(Scene& scene, SceneObject& parent, std::string_view name, const ShopItem& item);

}  // namespace precinct

/*
 * Builds one scope view on the canvas for each arsenal row that has a scope and a weapon in its
 * slot. Each gets a holder carrying the SniperScope and, beneath it, the view with the lens
 * picture. The scope is then wired to the hub, the sights, the weapon and the weapon camera taken
 * from the rig, so the rig and its arsenal must be built first.
 */
#include "scenes/play/scope_overlay.h"

#include <string>

#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "player/fps_player.h"
#include "scenes/play/arsenal_table.h"
#include "scenes/ui_parts.h"
#include "weapons/ironsights.h"
#include "weapons/sniper_scope.h"
#include "weapons/weapon_behavior.h"

namespace precinct {
namespace {

constexpr glm::vec4 kSurround{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kReticle{0.0f, 0.0f, 0.0f, 0.85f};
constexpr float kReticleWidth = 2.0f;

void addBlock(Scene& scene, SceneObject& parent, std::string name, const UiPlace& place, glm::vec4 colour,
              const char* sprite = "") {
    uiImage(uiElement(scene, parent, std::move(name), place), colour, false).sprite = sprite;
}

// The lens fills the screen's height; the rest of its width is black.
void buildView(Scene& scene, SceneObject& view) {
    // The lens is a square as high as the reference screen, and the two surrounds share the width
    // left over. At 1920 by 1080 the lens would be 1080 and each surround 420, its centre 210 in
    // from its own edge.
    const float lens = kReferenceResolution.y;
    const float surround = (kReferenceResolution.x - lens) * 0.5f;
    addBlock(scene, view, "Left Surround", {{0.0f, 0.5f}, {surround, lens}, {surround * 0.5f, 0.0f}},
             kSurround);
    addBlock(scene, view, "Right Surround", {{1.0f, 0.5f}, {surround, lens}, {-surround * 0.5f, 0.0f}},
             kSurround);
    addBlock(scene, view, "Rim", {{0.5f, 0.5f}, {lens, lens}, {}}, kSurround, "scopeMask");
    addBlock(scene, view, "Horizontal Wire", {{0.5f, 0.5f}, {lens, kReticleWidth}, {}}, kReticle);
    addBlock(scene, view, "Vertical Wire", {{0.5f, 0.5f}, {kReticleWidth, lens}, {}}, kReticle);
}

}  // namespace

void buildScopeOverlay(Scene& scene, SceneObject& canvas, const PlayerRig& rig) {
    const PlayerWeapons* weapons = rig.weapons.get();
    SceneObject* player = rig.player.get();
    if (!weapons || !player) return;
    for (const ArsenalRow& row : arsenalTable()) {
        // A slot past the end of the weapon order is skipped before it is used as an index.
        if (!row.scope || row.slot >= static_cast<int>(weapons->weaponOrder.size())) continue;
        SceneObject* weapon = weapons->weaponOrder[static_cast<std::size_t>(row.slot)].get();
        if (!weapon) continue;
        SceneObject& holder = uiStretched(scene, canvas, "Scope " + std::string(row.name));
        SceneObject& view = uiStretched(scene, holder, "Scope View");
        buildView(scene, view);
        // The component sits on the holder and not on the view it controls, so hiding the view
        // leaves the component's own object active.
        SniperScope& scope = holder.add<SniperScope>();
        scope.FPSPlayerComponent = rig.hub;
        scope.IronsightsComponent = player->get<Ironsights>();
        scope.scopedWeapon = weapon->get<WeaponBehavior>();
        scope.overlay = view;
        if (const FPSPlayer* hub = rig.hub.get())
            if (SceneObject* weaponCamera = hub->weaponCameraObj.get())
                scope.weaponCamera = weaponCamera->get<Camera>();
    }
}

}  // namespace precinct

#pragma once
// Draws small scenes of a test's own offscreen (SDL's offscreen driver, Mesa's software rasteriser)
// and reads the frames back.
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl/frame_image.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_render_settings.h"
#include "platform/window/window.h"

namespace precinct::testing {

// Whether a pixel is within `tolerance` (0..255 per channel) of a colour given in 0..1.
inline ::testing::AssertionResult pixelNear(const FrameImage& image, glm::vec2 at, glm::vec3 expected,
                                            int tolerance = 4) {
    const glm::u8vec4 p = image.atFraction(at);
    const glm::ivec3 want = glm::ivec3(glm::clamp(expected, 0.0f, 1.0f) * 255.0f + 0.5f);
    const glm::ivec3 got(p.x, p.y, p.z);
    const glm::ivec3 off = glm::abs(got - want);
    if (off.x <= tolerance && off.y <= tolerance && off.z <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel at (" << at.x << ", " << at.y << ") is (" << got.x << ", " << got.y << ", " << got.z
           << "), expected (" << want.x << ", " << want.y << ", " << want.z << ") within " << tolerance;
}

class RenderTest : public ::testing::Test {
protected:
    static constexpr glm::ivec2 kFrameSize{96, 64};
    static constexpr glm::vec3 kSky{0.2f, 0.4f, 0.8f};

    void SetUp() override {
        WindowSettings settings;
        settings.size = kFrameSize;
        settings.offscreen = true;
        WindowOpening opening = Window::open(settings);
        ASSERT_TRUE(opening.window) << opening.error;
        window = std::move(opening.window);
        std::string error;
        renderer = Renderer::create(*window, error);
        ASSERT_TRUE(renderer) << error;
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    // Loads a scene made by `build` after a camera at the origin looking along +Z and render settings
    // with kSky, white ambient light and no fog, so flat colours come out as they are.
    void load(const std::function<void(Scene&)>& build) {
        engine.registerScene("Scene " + std::to_string(engine.sceneCount()), [build](Scene& s) {
            SceneObject& eye = s.create("Main Camera");
            eye.tag = std::string(kMainCameraTag);
            eye.add<Camera>();
            RenderSettings& settings = renderSettings(s);
            settings.skyColor = glm::vec4(kSky, 1.0f);
            settings.ambientLight = glm::vec4(1.0f);
            settings.fog = false;
            build(s);
        });
        engine.loadSceneNow(engine.sceneCount() - 1);
    }
    FrameImage draw() {
        renderer->draw(engine.scene());
        FrameImage image;
        renderer->readFrame(image);
        return image;
    }
    static Camera& cameraOf(Scene& s) { return *mainCamera(s); }
    RenderSettings& settings() { return renderSettings(engine.scene()); }

    static MeshRenderer& addShape(Scene& s, const std::string& name, glm::vec3 at, glm::vec3 size,
                                  glm::vec3 colour, MeshKind kind = MeshKind::Box) {
        SceneObject& o = s.create(name);
        o.transform.setPosition(at);
        o.transform.setLocalScale(size);
        MeshRenderer& r = o.add<MeshRenderer>();
        r.mesh = kind;
        r.material().color = glm::vec4(colour, 1.0f);
        return r;
    }

    Engine engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace precinct::testing

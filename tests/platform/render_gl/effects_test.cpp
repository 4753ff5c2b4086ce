#include <cmath>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/gl/procedural_art.h"
#include "platform/render/particle_system.h"
#include "platform/scene.h"
#include "render_fixture.h"

namespace precinct::testing {
namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
// Off the mark, towards the wall in every view (slanted views look past its far end on the left).
constexpr glm::vec2 kWallSide{0.97f, 0.05f};
constexpr glm::vec3 kWall{1.0f, 0.0f, 0.0f};
// The stone mark's centre texel: the hole, opaque.
constexpr glm::vec3 kHole{18.0f / 255, 18.0f / 255, 18.0f / 255};
// The game places a mark this far out along the hit normal.
constexpr float kMarkLift = 0.025f;
// The wall's face towards the camera lies in z = 0, facing -Z.
constexpr glm::vec3 kHitPoint{0, 0, 0};
constexpr glm::vec3 kHitNormal{0, 0, -1};

// The turn that takes a mark's up (+Y) onto the hit normal, as the game turns it.
glm::quat upOnto(glm::vec3 normal) {
    const glm::vec3 up{0, 1, 0};
    return glm::normalize(glm::quat(1.0f + glm::dot(up, normal), glm::cross(up, normal)));
}

// Whether a pixel shows the mark's dark hole rather than the bright red wall.
::testing::AssertionResult showsHole(const FrameImage& image, glm::vec2 at) {
    const glm::u8vec4 p = image.atFraction(at);
    if (p.x < 80) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel is (" << int(p.x) << ", " << int(p.y) << ", " << int(p.z)
                                         << "): the wall shows through the mark";
}

class EffectsTest : public RenderTest {
protected:
    // A wall far wider than any view of it, its face in z = 0.
    static void addWall(Scene& s) { addShape(s, "Wall", {0, 0, 0.5f}, {3000, 3000, 1}, kWall); }

    static MeshRenderer& addMark(Scene& s, std::string_view kind, glm::vec3 at, float size) {
        SceneObject& o = s.create("Mark");
        o.transform.setPositionAndRotation(at, upOnto(kHitNormal));
        o.transform.setLocalScale({size, 1, size});
        MeshRenderer& r = o.add<MeshRenderer>();
        r.mesh = MeshKind::Custom;
        r.customMesh = std::string(kind);
        r.dynamic = true;
        return r;
    }
};

struct ViewCase {
    const char* name;
    float distance;  // metres from the hit point
    float angle;     // degrees between the view and the hit normal, about Y
    float lift;      // metres out along the normal the mark lies
};

const ViewCase kViews[] = {
    {"Near", 2, 0, kMarkLift},      {"Middle", 20, 0, kMarkLift},      {"Far", 80, 0, kMarkLift},
    {"VeryFar", 300, 0, kMarkLift}, {"SlantedNear", 3, 40, kMarkLift}, {"GlancingFar", 120, 60, kMarkLift},
    {"FlushNear", 2, 0, 0},         {"FlushGlancingFar", 150, 60, 0},
};

class DecalViewTest : public EffectsTest, public ::testing::WithParamInterface<ViewCase> {};

// Every view looks at the hit point; the mark is as big as the view is far, so it covers the same
// part of the frame and only the depth test's precision changes from case to case.
TEST_P(DecalViewTest, TheMarkShowsAtTheHitPointWithoutFightingTheWall) {
    const ViewCase c = GetParam();
    load([c](Scene& s) {
        const float a = glm::radians(c.angle);
        Camera& camera = cameraOf(s);
        camera.transform().setPosition(kHitPoint + c.distance * glm::vec3(std::sin(a), 0, -std::cos(a)));
        camera.transform().setEulerAngles({0, -c.angle, 0});
        addWall(s);
        addMark(s, kStoneMarkMesh, kHitPoint + kHitNormal * c.lift, c.distance);
    });
    const FrameImage frame = draw();
    for (const glm::vec2 offset : {glm::vec2(0), glm::vec2(0.02f, 0), glm::vec2(0, 0.03f)})
        EXPECT_TRUE(showsHole(frame, kCentre + offset)) << "at offset " << offset.x << ", " << offset.y;
    EXPECT_TRUE(pixelNear(frame, kWallSide, kWall));
}

INSTANTIATE_TEST_SUITE_P(Views, DecalViewTest, ::testing::ValuesIn(kViews),
                         [](const auto& info) { return std::string(info.param.name); });

class DecalFadeTest : public EffectsTest, public ::testing::WithParamInterface<float> {};

// The fade writes the material's alpha; the hole blends over the wall by it.
TEST_P(DecalFadeTest, TheMaterialAlphaFadesTheMarkOnScreen) {
    const float alpha = GetParam();
    load([alpha](Scene& s) {
        cameraOf(s).transform().setPosition({0, 0, -3});
        addWall(s);
        addMark(s, kStoneMarkMesh, kHitPoint + kHitNormal * kMarkLift, 3).material().color.w = alpha;
    });
    EXPECT_TRUE(pixelNear(draw(), kCentre, glm::mix(kWall, kHole, alpha), 6));
}

INSTANTIATE_TEST_SUITE_P(Alphas, DecalFadeTest, ::testing::Values(1.0f, 0.75f, 0.5f, 0.25f, 0.0f));

struct BatchCase {
    const char* name;
    std::vector<std::string_view> kinds;  // one hundred marks of each
    int addedCalls;
};

const BatchCase kBatches[] = {
    {"OneKind", {kStoneMarkMesh}, 1},
    {"TwoKinds", {kStoneMarkMesh, kMetalMarkMesh}, 2},
    {"FiveKinds", {kStoneMarkMesh, kMetalMarkMesh, kWoodMarkMesh, kGlassMarkMesh, kDirtMarkMesh}, 5},
};

class DecalBatchTest : public EffectsTest, public ::testing::WithParamInterface<BatchCase> {};

// A hundred marks spread along 300 m of wall, over several ground cells, cost one call per kind.
TEST_P(DecalBatchTest, AHundredMarksOfOneKindAddOneDrawCall) {
    constexpr int kMarks = 100;
    load([](Scene& s) {
        cameraOf(s).transform().setPosition({0, 0, -40});
        addWall(s);
    });
    draw();
    const int bare = renderer->stats().drawCalls - renderer->stats().uiDrawCalls;
    const BatchCase c = GetParam();
    load([c](Scene& s) {
        cameraOf(s).transform().setPosition({0, 0, -40});
        addWall(s);
        for (const std::string_view kind : c.kinds)
            for (int i = 0; i < kMarks; ++i)
                addMark(s, kind, {static_cast<float>(i) * 3 - 150, static_cast<float>(i % 7), -kMarkLift},
                        0.3f);
    });
    draw();
    EXPECT_EQ(renderer->stats().drawCalls - renderer->stats().uiDrawCalls, bare + c.addedCalls);
    EXPECT_EQ(renderer->stats().movingMeshes, kMarks * static_cast<int>(c.kinds.size()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DecalBatchTest, ::testing::ValuesIn(kBatches),
                         [](const auto& info) { return std::string(info.param.name); });

// Pooled marks taken, faded frame by frame and returned, as the game's decals live.
TEST_F(EffectsTest, PooledMarksComingFadingAndGoingNeverRebakeTheStaticBatches) {
    constexpr int kCopies = 20;
    load([](Scene& s) {
        addWall(s);
        for (int i = 0; i < 50; ++i) addShape(s, "Crate", {i - 25.0f, -2, 8}, glm::vec3(1), {0, 1, 0});
        SceneObject& pool = s.create("Pool");
        for (int i = 0; i < kCopies; ++i) {
            MeshRenderer& r = addMark(s, i % 2 ? kWoodMarkMesh : kGlassMarkMesh, {0, -50, 0}, 0.2f);
            r.object().setParent(&pool);
            r.object().setPoolHome(&pool);
            r.object().setActive(false);
        }
    });
    const auto copies = engine.scene().findByName("Pool")->children();
    std::vector<SceneObject*> pooled(copies.begin(), copies.end());
    draw();
    const std::uint64_t bakesAtLoad = renderer->stats().staticBakes;
    for (int frame = 0; frame < 3 * kCopies; ++frame) {
        SceneObject& taken = *pooled[static_cast<std::size_t>(frame % kCopies)];
        taken.setActive(true);
        taken.transform.setPosition({frame % 10 - 5.0f, frame % 3 - 1.0f, -kMarkLift});
        for (SceneObject* o : pooled) {
            MeshRenderer* r = o->get<MeshRenderer>();
            if (o->activeSelf()) r->material().color.w = std::max(0.0f, r->material().color.w - 0.1f);
        }
        if (frame >= kCopies / 2)
            pooled[static_cast<std::size_t>((frame - kCopies / 2) % kCopies)]->returnToPool();
        engine.frame(1.0f / 60.0f);
        draw();
    }
    EXPECT_EQ(renderer->stats().staticRebakes, 0u);
    EXPECT_EQ(renderer->stats().staticBakes, bakesAtLoad);
    EXPECT_EQ(renderer->stats().staticMeshes, 51);
}

struct BlendCase {
    const char* name;
    ParticleBlend blend;
};

constexpr glm::vec4 kParticleColour{0.6f, 0.2f, 0.0f, 0.5f};
const BlendCase kBlends[] = {{"Alpha", ParticleBlend::Alpha}, {"Additive", ParticleBlend::Additive}};

class ParticleBlendTest : public EffectsTest, public ::testing::WithParamInterface<BlendCase> {};

// A plain sprite (no shape of its own) shows the particle's colour at its alpha, blended as the system says.
TEST_P(ParticleBlendTest, TheSystemsBlendDecidesHowAParticleMeetsTheSky) {
    const ParticleBlend blend = GetParam().blend;
    load([blend](Scene& s) {
        ParticleSystem& system = s.create("Flash").add<ParticleSystem>();
        system.sprite = "plain";
        system.blend = blend;
        Particle p;
        p.position = {0, 0, 6};
        p.size = 10;
        p.color = kParticleColour;
        p.remainingLifetime = 10;
        system.setParticles(std::span(&p, 1), 1);
    });
    const glm::vec3 colour(kParticleColour);
    const float alpha = kParticleColour.w;
    const glm::vec3 expected =
        blend == ParticleBlend::Alpha ? glm::mix(kSky, colour, alpha) : kSky + colour * alpha;
    EXPECT_TRUE(pixelNear(draw(), kCentre, expected, 5));
}

INSTANTIATE_TEST_SUITE_P(Blends, ParticleBlendTest, ::testing::ValuesIn(kBlends),
                         [](const auto& info) { return std::string(info.param.name); });

// Halfway through its life a particle keyed to fade from opaque to clear shows at half its alpha,
// at half its start size by its size keys.
TEST_F(EffectsTest, AParticleIsDrawnInItsColourAndSizeOfNow) {
    load([](Scene& s) {
        ParticleSystem& system = s.create("Puff").add<ParticleSystem>();
        system.sprite = "plain";
        system.colorOverLifetime = ColorOverLifetime::fromTo(glm::vec4(1.0f), {1, 1, 1, 0});
        system.sizeOverLifetime = SizeOverLifetime::fromTo(1.0f, 0.0f);
        Particle p;
        p.position = {0, 0, 6};
        p.size = 8;  // 4 at half its life: about a third of the frame's height at 6 m
        p.color = glm::vec4(kWall, 1.0f);
        p.startLifetime = 2;
        p.remainingLifetime = 1;
        system.setParticles(std::span(&p, 1), 1);
    });
    const FrameImage frame = draw();
    EXPECT_TRUE(pixelNear(frame, kCentre, glm::mix(kSky, kWall, 0.5f), 5));
    EXPECT_TRUE(pixelNear(frame, {0.5f, 0.85f}, kSky)) << "outside the shrunk square";
}

struct SparkCase {
    const char* name;
    glm::vec3 velocity;
    glm::vec2 onStreak;   // a point of the frame along the streak from the centre
    glm::vec2 offStreak;  // one as far across it
};

// The camera looks along +Z: +Y is up the frame, +X to its right.
const SparkCase kSparks[] = {
    {"Rising", {0, 3, 0}, {0.5f, 0.68f}, {0.62f, 0.5f}},
    {"Sideways", {3, 0, 0}, {0.62f, 0.5f}, {0.5f, 0.68f}},
    {"RisingAndComingCloser", {0, 3, -5}, {0.5f, 0.68f}, {0.62f, 0.5f}},
};

class SparkTest : public EffectsTest, public ::testing::WithParamInterface<SparkCase> {};

TEST_P(SparkTest, ASparksStreakLiesAlongItsVelocityOnScreen) {
    const glm::vec3 velocity = GetParam().velocity;
    load([velocity](Scene& s) {
        ParticleSystem& system = s.create("Sparks").add<ParticleSystem>();
        system.sprite = std::string(kSparkSprite);
        system.blend = ParticleBlend::Additive;
        Particle p;
        p.position = {0, 0, 6};
        p.velocity = velocity;
        p.size = 6;
        p.color = glm::vec4(1.0f);
        p.remainingLifetime = 10;
        system.setParticles(std::span(&p, 1), 1);
    });
    const FrameImage frame = draw();
    // The streak adds its light to the sky's; across it the sky shows as it is.
    const glm::u8vec4 on = frame.atFraction(GetParam().onStreak);
    EXPECT_GT(on.x, (kSky.x + 0.3f) * 255) << "red " << int(on.x) << " on the streak";
    EXPECT_TRUE(pixelNear(frame, GetParam().offStreak, kSky, 6));
}

INSTANTIATE_TEST_SUITE_P(Velocities, SparkTest, ::testing::ValuesIn(kSparks),
                         [](const auto& info) { return std::string(info.param.name); });

// Systems group by blend and sprite: two smoke systems and one of sparks draw in two calls.
TEST_F(EffectsTest, ParticlesDrawInOneCallPerBlendAndSprite) {
    load([](Scene& s) {
        for (int i = 0; i < 3; ++i) {
            ParticleSystem& system = s.create("Impact").add<ParticleSystem>();
            system.sprite = i < 2 ? std::string(kSmokeSprite) : std::string(kSparkSprite);
            system.blend = i < 2 ? ParticleBlend::Alpha : ParticleBlend::Additive;
            system.transform().setPosition({i - 1.0f, 0, 6});
            system.emit(50);
        }
    });
    draw();
    EXPECT_EQ(renderer->stats().particles, 150);
    EXPECT_EQ(renderer->stats().drawCalls - renderer->stats().uiDrawCalls, 2);
}

}  // namespace
}  // namespace precinct::testing

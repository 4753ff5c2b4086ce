/*
 * Defines each sprite as a function that answers 1 inside its shape and 0 outside, for a point in
 * a square from -1 to 1 with y up. The small predicates at the top are combined with or, and, and
 * not to add parts and cut holes, and cover() turns the result into a number. Edges are hard here;
 * SpriteAtlas::build() smooths them by averaging several samples per texel. It also skips fine
 * sampling where a texel's corners agree, so a detail should stay a few texels wide: one unit is
 * 62 texels, and the thinnest cuts, 0.07, are about 4.
 */
#include "platform/render/ui_gl/procedural_sprites.h"

#include <array>
#include <cmath>

namespace precinct {
namespace {

using glm::vec2;

bool inCircle(vec2 p, vec2 centre, float radius) {
    return glm::length(p - centre) <= radius;
}

bool inBox(vec2 p, vec2 low, vec2 high) {
    return p.x >= low.x && p.y >= low.y && p.x <= high.x && p.y <= high.y;
}

// Measures from the nearest point of the box shrunk by the radius, which rounds just the corners.
// For bar(), (0.95, 0.95) clamps to (0.7, 0.7), 0.354 away and beyond 0.3, so it is outside. The
// radius must not exceed half the shorter side.
bool inRoundedBox(vec2 p, vec2 low, vec2 high, float radius) {
    const vec2 inner = glm::clamp(p, low + radius, high - radius);
    return inBox(p, low, high) && glm::length(p - inner) <= radius;
}

// Clamping t to the segment gives the stroke round ends. The ends must differ, or the division is
// by zero.
bool nearSegment(vec2 p, vec2 a, vec2 b, float halfWidth) {
    const vec2 ab = b - a;
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t)) <= halfWidth;
}

float cover(bool inside) {
    return inside ? 1.0f : 0.0f;
}

// Four arms pointing away from the centre, leaving it open.
bool arms(vec2 p, float gap, float halfWidth) {
    return nearSegment(p, {0, gap}, {0, 0.92f}, halfWidth) ||
           nearSegment(p, {0, -gap}, {0, -0.92f}, halfWidth) ||
           nearSegment(p, {gap, 0}, {0.92f, 0}, halfWidth) ||
           nearSegment(p, {-gap, 0}, {-0.92f, 0}, halfWidth);
}

// The arms' round inner ends reach in to 0.23 and the dot ends at 0.1, which leaves a clear gap
// between them.
float crosshair(vec2 p) {
    return cover(arms(p, 0.32f, 0.09f) || inCircle(p, {0, 0}, 0.1f));
}

// Turns the point by 45 degrees so the upright arms come out as a diagonal cross: (0.5, 0.5)
// becomes (0.707, 0), on the right arm.
float hitmark(vec2 p) {
    const float s = std::sqrt(0.5f);
    return cover(arms({(p.x + p.y) * s, (p.y - p.x) * s}, 0.38f, 0.1f));
}

float lock(vec2 p) {
    const bool body = inRoundedBox(p, {-0.66f, -0.92f}, {0.66f, 0.12f}, 0.12f);
    const float r = glm::length(p - vec2(0, 0.18f));
    // A half ring above y = 0.18, continued by two straight legs of the same width that run down
    // into the body, whose top is at 0.12.
    const bool shackle = (p.y >= 0.18f && r >= 0.3f && r <= 0.48f) ||
                         (p.y < 0.18f && p.y > 0.0f && std::abs(std::abs(p.x) - 0.39f) <= 0.09f);
    const bool keyhole = inCircle(p, {0, -0.32f}, 0.13f) || inBox(p, {-0.05f, -0.66f}, {0.05f, -0.32f});
    return cover((body && !keyhole) || shackle);
}

float skull(vec2 p) {
    const bool head =
        inCircle(p, {0, 0.16f}, 0.72f) || inRoundedBox(p, {-0.44f, -0.84f}, {0.44f, -0.2f}, 0.1f);
    const bool eyes = inCircle(p, {-0.29f, 0.1f}, 0.19f) || inCircle(p, {0.29f, 0.1f}, 0.19f);
    // The half-width shrinks from 0.096 at the top to 0 at y = -0.32, a triangle pointing down.
    const bool nose = p.y <= -0.08f && p.y >= -0.32f && std::abs(p.x) <= (p.y + 0.32f) * 0.4f;
    const bool teeth = p.y <= -0.56f && (std::abs(p.x - 0.15f) <= 0.035f || std::abs(p.x + 0.15f) <= 0.035f ||
                                         std::abs(p.x) <= 0.035f);
    return cover(head && !eyes && !nose && !teeth);
}

float grenade(vec2 p) {
    // Dividing by the half-axes turns the ellipse into a unit circle, so a squared length up to 1
    // is inside.
    const vec2 q = (p - vec2(0, -0.18f)) / vec2(0.56f, 0.72f);
    const bool body = glm::dot(q, q) <= 1.0f;
    const bool grooves = std::abs(p.y + 0.18f) <= 0.035f || std::abs(p.x) <= 0.035f;
    const bool cap = inBox(p, {-0.22f, 0.46f}, {0.22f, 0.74f});
    const bool lever = nearSegment(p, {0.1f, 0.7f}, {0.62f, 0.42f}, 0.07f);
    const float ringR = glm::length(p - vec2(-0.42f, 0.74f));
    const bool ring = ringR >= 0.1f && ringR <= 0.18f;
    // The grooves are cut from the body alone, so the cap stays whole where the vertical groove
    // crosses it.
    return cover((body && !grooves) || cap || lever || ring);
}

float coin(vec2 p) {
    const float r = glm::length(p);
    const bool groove = r >= 0.7f && r <= 0.8f;
    const bool mark = inBox(p, {-0.11f, -0.44f}, {0.11f, 0.44f});
    return cover(r <= 0.98f && !groove && !mark);
}

float bar(vec2 p) {
    return cover(inRoundedBox(p, {-1, -1}, {1, 1}, 0.3f));
}

float circle(vec2 p) {
    return cover(glm::length(p) <= 0.98f);
}

float ring(vec2 p) {
    const float r = glm::length(p);
    return cover(r >= 0.8f && r <= 0.98f);
}

// A scope's view: black everywhere but the lens, corners included.
float scopeMask(vec2 p) {
    return cover(glm::length(p) >= 0.8f);
}

float check(vec2 p) {
    return cover(nearSegment(p, {-0.62f, 0.0f}, {-0.16f, -0.48f}, 0.15f) ||
                 nearSegment(p, {-0.16f, -0.48f}, {0.66f, 0.56f}, 0.15f));
}

// Order decides the atlas cell. The names are literals, so the views the atlas keeps of them stay
// valid.
constexpr std::array kSprites{
    SpriteDrawing{"crosshair", crosshair},
    SpriteDrawing{"hitmark", hitmark},
    SpriteDrawing{"lock", lock},
    SpriteDrawing{"skull", skull},
    SpriteDrawing{"grenade", grenade},
    SpriteDrawing{"coin", coin},
    SpriteDrawing{"bar", bar},
    SpriteDrawing{"circle", circle},
    SpriteDrawing{"ring", ring},
    SpriteDrawing{"check", check},
    SpriteDrawing{"scopeMask", scopeMask},
};

}  // namespace

std::span<const SpriteDrawing> proceduralSprites() {
    return kSprites;
}

}  // namespace precinct

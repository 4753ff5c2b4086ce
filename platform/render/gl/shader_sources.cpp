/*
 * Holds the GLSL text for drawing meshes and assembles the fragment shader in a plain or a
 * textured form. The vertex stage works out the light and the eye-space position and hands them on
 * through v_colour, v_eye and v_uv, so those names and types must match in both strings.
 */
#include "platform/render/gl/shader_sources.h"

namespace precinct {
namespace {

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec2 a_uv;

uniform mat4 u_viewProjection;
uniform mat4 u_view;
uniform vec3 u_towardsSun;  // unit, world space
uniform vec3 u_sunColour;   // colour times intensity; black without a sun
uniform vec3 u_ambient;
uniform float u_lit;        // 1 lit, 0 the vertex colour as it is (particles)

out vec4 v_colour;
out vec3 v_eye;
out vec2 v_uv;

void main() {
    float facing = max(dot(normalize(a_normal), u_towardsSun), 0.0);
    vec3 light = mix(vec3(1.0), u_ambient + u_sunColour * facing, u_lit);
    v_colour = vec4(a_colour.rgb * light, a_colour.a);
    v_eye = (u_view * vec4(a_position, 1.0)).xyz;
    v_uv = a_uv;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

constexpr const char* kFragmentHead = "#version 300 es\n";

// Linear fog from 0 to 300 at distance 75 keeps (300 - 75) / 300 = 0.75 of the surface colour; the
// 0.0001 floor avoids dividing by zero when start equals end.
constexpr const char* kFragmentBody = R"(precision highp float;
in vec4 v_colour;
in vec3 v_eye;
in vec2 v_uv;

uniform sampler2D u_texture;
uniform vec3 u_fogColour;
uniform vec4 u_fog;  // mode (0 off, 1 linear, 2 exponential, 3 exponential squared), density, start, end

out vec4 o_colour;

void main() {
    vec4 colour = v_colour;
#ifdef TEXTURED
    colour *= texture(u_texture, v_uv);
#endif
    // The eye-space position interpolates exactly across big triangles; its length is the distance.
    float distance = length(v_eye);
    float keep = 1.0;
    if (u_fog.x == 1.0) {
        keep = (u_fog.w - distance) / max(u_fog.w - u_fog.z, 0.0001);
    } else if (u_fog.x == 2.0) {
        keep = exp(-u_fog.y * distance);
    } else if (u_fog.x == 3.0) {
        float d = u_fog.y * distance;
        keep = exp(-d * d);
    }
    colour.rgb = mix(u_fogColour, colour.rgb, clamp(keep, 0.0, 1.0));
    o_colour = colour;
}
)";

}  // namespace

std::string meshVertexShader() {
    return kVertex;
}

// The define has to sit after #version and before the body's #ifdef, which is why head and body
// are separate strings.
std::string meshFragmentShader(bool textured) {
    return std::string(kFragmentHead) + (textured ? "#define TEXTURED\n" : "") + kFragmentBody;
}

}  // namespace precinct

#pragma once
// GLSL of the 3D pass: lit meshes (vertex colours and paint, sun with a shadow map, specular,
// fog), the depth-only pass that fills the shadow map, the sky and particle sprites.
namespace desktop::shaders {

// The sun, the sky's fill light and a Blinn-Phong highlight on a surface of normal `n` (towards
// the viewer), coloured by its vertex colour and the renderer's paint, behind the fog. Split in
// two so the shadow can still fall per pixel: the colour is `ambient + lit * direct`, where `lit`
// is the surface's share of the sun (1 in full sun) and the fog already weighs both parts.
inline constexpr const char* kMeshLighting = R"(
uniform vec4 u_color;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
uniform vec3 u_fog_color;
void shade(vec3 n, vec4 color, vec3 to_eye, float fog, out vec3 ambient, out vec3 direct) {
    vec3 base = mix(color.rgb, color.rgb * u_color.rgb, color.a);
    vec3 to_light = -u_light_direction;
    float diffuse = max(dot(n, to_light), 0.0);
    // The 32nd power by squaring.
    float h = max(dot(n, normalize(to_light + normalize(to_eye))), 0.0);
    h *= h; h *= h; h *= h; h *= h; h *= h;
    vec3 sky = mix(vec3(0.42, 0.4, 0.38), vec3(0.55, 0.62, 0.72), n.y * 0.5 + 0.5);
    ambient = mix(base * sky * 0.55, u_fog_color, fog);
    direct = (1.0 - fog) * diffuse * (0.75 * base + 0.35 * h) * u_light_color;
}
)";

// The lighting is worked out at the vertices, which on faceted models differs from lighting every
// pixel only in the highlight on large faces, and leaves each pixel little more than a copy of its
// interpolated colour on a software renderer. With SHADOWED 1 (high quality) the fragment shader
// then takes the sun away where the shadow map says it is hidden.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
uniform mat4 u_light_matrix;
uniform vec3 u_sway;
uniform float u_phase;
uniform vec3 u_eye;
uniform float u_fog_density;
out vec3 v_ambient;
out vec3 v_direct;
#if SHADOWED
out vec4 v_light_space;
#endif
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    // Cloth: points away from the sheet's origin swing further, in a travelling wave.
    float reach = min(length(a_position), 2.0);
    world.xyz += u_sway * reach * (0.6 + 0.4 * sin(u_phase + dot(a_position, vec3(2.3, 1.1, 1.7))));
    vec3 to_eye = u_eye - world.xyz;
    float d = length(to_eye) * u_fog_density;
    float fog = 1.0 - exp(-d * d);
    // Both sides of a sheet are lit: the one facing the viewer.
    vec3 n = normalize(u_normal_matrix * a_normal);
    if (dot(n, to_eye) < 0.0) n = -n;
    shade(n, a_color, to_eye, fog, v_ambient, v_direct);
#if SHADOWED
    v_light_space = u_light_matrix * world;
#endif
    gl_Position = u_view_projection * world;
}
)";

// High quality: one tap of the shadow map (the linear filter of a depth-compare texture already
// blends the four texels around).
inline constexpr const char* kShadowedFragment = R"(#version 330 core
in vec3 v_ambient;
in vec3 v_direct;
in vec4 v_light_space;
uniform sampler2DShadow u_shadow_map;
uniform vec4 u_color;
out vec4 frag_color;
float lit_share() {
    vec3 p = v_light_space.xyz / v_light_space.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    p.z -= 0.0015;
    return texture(u_shadow_map, p);
}
void main() { frag_color = vec4(v_ambient + lit_share() * v_direct, u_color.a); }
)";

// Low quality: the colour the vertices worked out, all in the sun.
inline constexpr const char* kShadedFragment = R"(#version 330 core
in vec3 v_ambient;
in vec3 v_direct;
uniform vec4 u_color;
out vec4 frag_color;
void main() { frag_color = vec4(v_ambient + v_direct, u_color.a); }
)";

inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_light_matrix;
void main() { gl_Position = u_light_matrix * u_model * vec4(a_position, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// One triangle over the viewport; each pixel's view ray picks the colour between the haze at the
// horizon and the deep blue overhead.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 u_inverse_view_projection;
out vec3 v_ray;
void main() {
    vec2 p = vec2(float(gl_VertexID == 1) * 4.0 - 1.0, float(gl_VertexID == 2) * 4.0 - 1.0);
    // The view ray through this corner; interpolated across the triangle it stays exact.
    vec4 far = u_inverse_view_projection * vec4(p, 1.0, 1.0);
    vec4 near = u_inverse_view_projection * vec4(p, -1.0, 1.0);
    v_ray = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 v_ray;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
uniform vec3 u_sun;
out vec4 frag_color;
void main() {
    vec3 dir = normalize(v_ray);
    vec3 sky = dir.y > 0.0 ? mix(u_horizon, u_zenith, sqrt(dir.y)) : u_horizon * (1.0 - 0.2 * min(-dir.y * 4.0, 1.0));
    float sun = max(dot(dir, -u_sun) - 0.995, 0.0) * 200.0;
    frag_color = vec4(sky + vec3(1.0, 0.95, 0.8) * sun, 1.0);
}
)";

inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in float a_size;
uniform mat4 u_view_projection;
uniform float u_pixels_per_metre;
out vec4 v_color;
void main() {
    gl_Position = u_view_projection * vec4(a_position, 1.0);
    gl_PointSize = clamp(a_size * u_pixels_per_metre / max(gl_Position.w, 0.01), 1.0, 256.0);
    v_color = a_color;
}
)";

inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec4 v_color;
out vec4 frag_color;
void main() {
    vec2 d = gl_PointCoord * 2.0 - 1.0;
    float r = dot(d, d);
    if (r > 1.0) discard;
    // A soft puff, lit a little from above.
    float shade = 0.8 + 0.2 * (1.0 - gl_PointCoord.y);
    frag_color = vec4(v_color.rgb * shade, v_color.a * (1.0 - r) * (1.0 - r * 0.5));
}
)";

}  // namespace desktop::shaders

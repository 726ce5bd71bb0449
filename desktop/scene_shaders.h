#pragma once
// GLSL of the 3D pass: lit meshes (vertex colours and paint, sun with a shadow map, specular,
// fog), the depth-only pass that fills the shadow map, the sky and particle sprites.
namespace desktop::shaders {

inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
uniform mat4 u_light_matrix;
uniform vec3 u_sway;
uniform float u_phase;
out vec3 v_normal;
out vec3 v_world;
out vec4 v_color;
out vec4 v_light_space;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    // Cloth: points away from the sheet's origin swing further, in a travelling wave.
    float reach = min(length(a_position), 2.0);
    world.xyz += u_sway * reach * (0.6 + 0.4 * sin(u_phase + dot(a_position, vec3(2.3, 1.1, 1.7))));
    v_normal = u_normal_matrix * a_normal;
    v_world = world.xyz;
    v_color = a_color;
    v_light_space = u_light_matrix * world;
    gl_Position = u_view_projection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 v_normal;
in vec3 v_world;
in vec4 v_color;
in vec4 v_light_space;
uniform vec4 u_color;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform int u_shadows;  // 0 none, 1 one tap, 2 filtered
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_texel;
out vec4 frag_color;
float lit_share() {
    if (u_shadows == 0) return 1.0;
    vec3 p = v_light_space.xyz / v_light_space.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    p.z -= 0.0015;
    if (u_shadows == 1) return texture(u_shadow_map, p);
    float sum = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2) sum += texture(u_shadow_map, p + vec3(x, y, 0) * u_shadow_texel * 0.75);
    return sum * 0.25;
}
void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 base = mix(v_color.rgb, v_color.rgb * u_color.rgb, v_color.a);
    vec3 to_light = -u_light_direction;
    float diffuse = max(dot(n, to_light), 0.0) * lit_share();
    vec3 to_eye = normalize(u_eye - v_world);
    float specular = pow(max(dot(n, normalize(to_light + to_eye)), 0.0), 32.0) * 0.35 * diffuse;
    vec3 sky = mix(vec3(0.42, 0.4, 0.38), vec3(0.55, 0.62, 0.72), n.y * 0.5 + 0.5);
    vec3 lit = base * (sky * 0.55 + 0.75 * diffuse * u_light_color) + specular * u_light_color;
    float fog = 1.0 - exp(-pow(length(u_eye - v_world) * u_fog_density, 2.0));
    frag_color = vec4(mix(lit, u_fog_color, clamp(fog, 0.0, 1.0)), u_color.a);
}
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
out vec2 v_clip;
void main() {
    vec2 p = vec2(float(gl_VertexID == 1) * 4.0 - 1.0, float(gl_VertexID == 2) * 4.0 - 1.0);
    v_clip = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 v_clip;
uniform mat4 u_inverse_view_projection;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
uniform vec3 u_sun;
out vec4 frag_color;
void main() {
    vec4 far = u_inverse_view_projection * vec4(v_clip, 1.0, 1.0);
    vec4 near = u_inverse_view_projection * vec4(v_clip, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 sky = mix(u_horizon, u_zenith, pow(up, 0.6));
    if (dir.y < 0.0) sky = mix(u_horizon, u_horizon * 0.8, clamp(-dir.y * 4.0, 0.0, 1.0));
    float sun = pow(max(dot(dir, -u_sun), 0.0), 400.0);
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

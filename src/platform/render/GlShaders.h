/*
 * Six pairs of vertex and fragment stages as raw string literals: meshes, depth, sky, particles,
 * canvas UI and lines. Attribute locations are fixed in the text, so the caller's vertex layouts
 * have to match them. The texts set no default precision for floats or sampler2DShadow, which GLSL
 * ES 3.00 asks for in fragment stages, so whatever is put in front has to supply it. Particle and
 * UI stages output colour already multiplied by alpha, mesh and line stages do not, so the two
 * groups need different blend functions.
 */
#pragma once
// Shader sources of the renderer, in GLSL ES 3.00 style; the renderer puts the version line of
// the context in front ("#version 330 core" on desktop, "#version 300 es" on phones and WebGL2).

namespace rr::shaders {

// Instanced lit and unlit meshes. Per instance: model matrix, colour, uv scale and offset,
// (emission rgb, glossiness; a negative glossiness means "receives no shadow").
inline const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUvST;
layout(location = 9) in vec4 iExtra;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vExtra;
out vec4 vShadowPos;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 wp = m * vec4(aPos, 1.0);
    mat3 nm = transpose(inverse(mat3(m)));
    vec3 n = normalize(nm * aNormal);
    vWorldPos = wp.xyz;
    vNormal = n;
    vUv = aUv * iUvST.xy + iUvST.zw;
    vColor = iColor;
    vExtra = iExtra;
    vShadowPos = uLightViewProj * vec4(wp.xyz + n * uNormalOffset, 1.0);
    gl_Position = uViewProj * wp;
}
)";

// sunVisibility averages twelve depth comparisons within 2.2 shadow texels and returns 1, fully
// lit, when shadows are off, the instance opts out, or the point lies beside the map or beyond its
// far end. The 0.0015 taken from p.z keeps a surface from shadowing itself. The wrapped diffuse is
// 1 facing the sun, 0.23 at ndl 0 and 0 from ndl -0.3 down. abs(vExtra.w) recovers the glossiness
// from a value whose sign is a flag. Fog blends by f squared, so halfway between start and end it
// covers 25 percent.
inline const char* kMeshFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vExtra;
in vec4 vShadowPos;
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform int uLit;
uniform int uShadows;
uniform float uShadowTexel;
uniform float uShadowStrength;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog; // start, end, enabled
layout(location = 0) out vec4 fragColor;

const vec2 kDisk[12] = vec2[12](
    vec2(-0.326, -0.406), vec2(-0.840, -0.074), vec2(-0.696, 0.457), vec2(-0.203, 0.621),
    vec2(0.962, -0.195), vec2(0.473, -0.480), vec2(0.519, 0.767), vec2(0.185, -0.893),
    vec2(0.507, 0.064), vec2(0.896, 0.412), vec2(-0.322, -0.933), vec2(-0.792, -0.598));

float sunVisibility() {
    if (uShadows == 0 || vExtra.w < 0.0) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float sum = 0.0;
    for (int i = 0; i < 12; ++i)
        sum += texture(uShadow, vec3(p.xy + kDisk[i] * uShadowTexel * 2.2, p.z - 0.0015));
    return sum / 12.0;
}

void main() {
    vec4 tex = texture(uTex, vUv);
    vec4 base = tex * vColor;
    if (base.a < 0.02) discard;
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 color = base.rgb;
    if (uLit != 0) {
        vec3 toLight = -uLightDir;
        float ndl = dot(n, toLight);
        // Wrapped diffuse: the shaded side stays readable, which suits flat bright colours.
        float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
        float visible = sunVisibility();
        float lightAmount = diffuse * mix(1.0 - uShadowStrength, 1.0, visible);
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        vec3 v = normalize(uCameraPos - vWorldPos);
        vec3 h = normalize(toLight + v);
        float gloss = abs(vExtra.w);
        float highlight = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, gloss)) * gloss * 0.6 * visible * step(0.0, ndl);
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18;
        color = base.rgb * (ambient * 0.5 + uLightColor * lightAmount * 0.62) + uLightColor * highlight + vec3(rim) * ambient;
    }
    color += vExtra.rgb;
    if (uFog.z > 0.5) {
        float d = length(uCameraPos - vWorldPos);
        float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, f * f);
    }
    fragColor = vec4(color, base.a);
}
)";

// Reads the position and the instance matrix from the same locations as the mesh vertex shader, so
// one set of buffers can feed both. When this fills the shadow map, uViewProj has to equal the
// uLightViewProj given to the mesh shader, or its lookups land on the wrong texels. The normal
// offset is absent here because the mesh shader shifts only the point it looks up.
inline const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0));
}
)";

// The white is a placeholder; the useful result is the depth written by the rasteriser. No texture
// is sampled, so texels that the mesh shader discards for low alpha still write depth here.
inline const char* kDepthFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A full-screen triangle with the sky gradient of the view direction.
inline const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel onto the near and far planes and takes the direction between the two
// points, which works for perspective and orthographic cameras alike. The gradient reaches uTop at
// dir.y 0.14, about 8 degrees up; downwards the horizon colour dims to 92 percent by dir.y -1/3.
// Both branches give uHorizon at 0, so no seam shows. The vertex stage needs no buffer:
// gl_VertexID 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), which cover the whole
// screen.
inline const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float t = smoothstep(0.0, 0.14, dir.y);
    vec3 below = mix(uHorizon, uHorizon * 0.92, clamp(-dir.y * 3.0, 0.0, 1.0));
    fragColor = vec4(dir.y < 0.0 ? below : mix(uHorizon, uTop, t), 1.0);
}
)";

// Camera-facing particles. Per instance: position and size, colour, (angle, 0, 0, 0).
inline const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iPosSize;
layout(location = 4) in vec4 iColor;
layout(location = 5) in vec4 iSpin;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec4 uUvRect;
out vec2 vUv;
out vec4 vColor;
void main() {
    float c = cos(iSpin.x), s = sin(iSpin.x);
    vec2 q = vec2(c * aPos.x - s * aPos.y, s * aPos.x + c * aPos.y) * iPosSize.w;
    vec3 wp = iPosSize.xyz + uRight * q.x + uUp * q.y;
    vUv = mix(uUvRect.xy, uUvRect.zw, aUv);
    vColor = iColor;
    gl_Position = uViewProj * vec4(wp, 1.0);
}
)";

// The vertex colour is scaled by its own alpha so that the product stays premultiplied. A vertex
// colour of (1, 0, 0, 0.5) on an opaque white texel gives (0.5, 0, 0, 0.5).
inline const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv); // premultiplied
    fragColor = t * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

// UI: premultiplied sprites and distance-field text, in one pass per canvas.
inline const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aKind;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
out vec2 vKind;
void main() {
    vUv = aUv;
    vColor = aColor;
    vKind = aKind;
    gl_Position = uMvp * vec4(aPos, 0.0, 1.0);
}
)";

// vKind.x selects the source: 0 the atlas, 1 the regular font, 2 the bold one; vKind.y is the
// distance value at which a glyph's edge lies. fwidth(d) measures how much the distance changes
// across one pixel, so the soft edge keeps about the same width on screen at different text sizes.
// The 0.004 floor keeps the two smoothstep edges apart where d is flat, since equal edges are
// undefined. vKind is interpolated, so the corners of one quad must carry the same values.
inline const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vKind;
uniform sampler2D uAtlas;
uniform sampler2D uFontRegular;
uniform sampler2D uFontBold;
layout(location = 0) out vec4 fragColor;
void main() {
    if (vKind.x < 0.5) {
        fragColor = texture(uAtlas, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
        return;
    }
    float d = vKind.x < 1.5 ? texture(uFontRegular, vUv).r : texture(uFontBold, vUv).r;
    float w = max(fwidth(d) * 0.75, 0.004);
    float a = smoothstep(vKind.y - w, vKind.y + w, d) * vColor.a;
    fragColor = vec4(vColor.rgb * a, a);
}
)";

// Debug lines (the physics view): world-space segments, one colour per vertex, unlit.
inline const char* kLineVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Alpha passes through unmultiplied, and a line whose ends differ in colour fades from one to the
// other.
inline const char* kLineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

} // namespace rr::shaders

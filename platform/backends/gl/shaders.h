// The renderer's shaders, GLSL ES 3.00: one set for OpenGL ES 3 and WebGL2. Colours
// leave every shader premultiplied by alpha; blending is (1, 1 - source alpha).
#pragma once

namespace platform::gl {

// What both instanced vertex shaders take: the mesh's corners and each instance's
// world matrix, colour and picture rectangle. Put in front of their bodies.
inline constexpr char kInstancedInputs[] = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iWorld0;
layout(location = 3) in vec4 iWorld1;
layout(location = 4) in vec4 iWorld2;
layout(location = 5) in vec4 iWorld3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iUv;
uniform mat4 uViewProjection;
)";

// Boxes and other meshes: a soft directional light over an ambient, and edges
// darkened within a few hundredths of a unit of each face's rim so tiles read as
// tiles. The edge is measured in world units from the mesh's local position
// (a unit box) and the scale the world matrix gives each axis.
inline constexpr char kMeshVertex[] = R"(
out vec3 vNormal;
out vec3 vLocal;
out vec3 vFace;
out vec3 vScale;
out vec4 vColor;
void main() {
  mat4 world = mat4(iWorld0, iWorld1, iWorld2, iWorld3);
  mat3 linear = mat3(world);
  vNormal = transpose(inverse(linear)) * aNormal;
  vLocal = aPosition;
  vFace = abs(aNormal);
  vScale = vec3(length(linear[0]), length(linear[1]), length(linear[2]));
  vColor = iColor;
  gl_Position = uViewProjection * world * vec4(aPosition, 1.0);
}
)";

inline constexpr char kMeshFragment[] = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vFace;
in vec3 vScale;
in vec4 vColor;
uniform vec3 uLightDirection;  // towards the light, world space
uniform float uLit;            // 1: lit, 0: flat colour
out vec4 oColor;
void main() {
  vec3 n = normalize(vNormal);
  // Distance to this face's nearest edge in world units; the face's own axis is left out.
  vec3 toEdge = (0.5 - abs(vLocal)) * vScale + vFace * 1000.0;
  float edge = min(toEdge.x, min(toEdge.y, toEdge.z));
  float rim = mix(0.78, 1.0, smoothstep(0.0, 0.06, edge));
  float diffuse = max(dot(n, uLightDirection), 0.0);
  float light = mix(1.0, (0.60 + 0.42 * diffuse + 0.05 * n.y) * rim, uLit);
  vec3 rgb = vColor.rgb * light;
  oColor = vec4(rgb * vColor.a, vColor.a);
}
)";

// Sprites on their object's unit square, from a picture texture.
inline constexpr char kSpriteVertex[] = R"(
out vec2 vUv;
out vec4 vColor;
void main() {
  mat4 world = mat4(iWorld0, iWorld1, iWorld2, iWorld3);
  vec2 t = aPosition.xy + 0.5;  // 0 to 1 across the square, y up
  vUv = vec2(mix(iUv.x, iUv.z, t.x), mix(iUv.w, iUv.y, t.y));
  vColor = iColor;
  gl_Position = uViewProjection * world * vec4(aPosition, 1.0);
}
)";

inline constexpr char kSpriteFragment[] = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uPicture;
out vec4 oColor;
void main() {
  oColor = texture(uPicture, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

// The UI: pictures, plain rectangles and distance-field text in one pass.
inline constexpr char kUiVertex[] = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShade;
uniform vec4 uArea;  // the viewport in screen pixels: lower-left corner, size
out vec2 vUv;
out vec4 vColor;
out float vShade;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShade = aShade;
  gl_Position = vec4((aPosition - uArea.xy) / uArea.zw * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr char kUiFragment[] = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vShade;
uniform sampler2D uPicture;
uniform sampler2D uFont;
uniform vec2 uFontRange;  // the atlas's distance at 0 and its growth to 1
out vec4 oColor;
void main() {
  vec4 tint = vec4(vColor.rgb * vColor.a, vColor.a);
  if (vShade < 0.5) {
    oColor = texture(uPicture, vUv) * tint;
  } else if (vShade < 1.5 || vShade > 2.5) {
    float d = uFontRange.x + texture(uFont, vUv).r * uFontRange.y;
    float w = max(fwidth(d) * 0.75, 0.01);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    oColor = tint * fill;
    if (vShade > 2.5) {  // a soft dark band just outside the outline
      float halo = smoothstep(0.18, 0.46, d) * 0.5 * vColor.a;
      oColor += vec4(0.12, 0.13, 0.2, 1.0) * halo * (1.0 - fill);
    }
  } else {
    oColor = tint;
  }
}
)";

}  // namespace platform::gl

/*
 * Draws a RenderList with OpenGL ES. Draw loads missing pictures, uploads changed instances and UI
 * vertices, and returns early if the frame would look like the last one drawn. Otherwise it goes
 * camera by camera, the UI behind the scene first and then the batches, and ends with the UI over
 * everything. Sprites and UI images refer to textures by page number in _pages, where page 0 is
 * white. _state mirrors the GL context so that repeated settings make no call, which means code
 * that binds directly has to call ForgetBindings.
 */
#include "platform/backends/gl/gl_renderer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include <glm/gtc/type_ptr.hpp>

#include "platform/backends/gl/gl.h"
#include "platform/backends/gl/shaders.h"
#include "platform/core/log.h"
#include "platform/data/resources.h"
#include "platform/render/indexed_picture.h"

#if !TESSARY_NO_PNG
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#endif

namespace platform::gl {
namespace {

// BuildBatches gets this as its limit.
constexpr std::uint32_t kMaxBatch = 4096;  // instances per draw call
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(-0.4f, 1.0f, -0.6f));  // towards the light

// `prefix` (may be none) goes in front of `source`.
unsigned StartCompile(GLenum kind, const char* prefix, const char* source) {
  const unsigned shader = glCreateShader(kind);
  const char* parts[2] = {prefix, source};
  if (prefix) {
    glShaderSource(shader, 2, parts, nullptr);
  } else {
    glShaderSource(shader, 1, &source, nullptr);
  }
  glCompileShader(shader);
  return shader;
}

// A program whose shaders are compiling and which is linking: nothing is asked of the
// driver until every program has been started, as each question waits for the answer
// (on the web, the browser's compiler runs the programs side by side meanwhile).
struct Linking {
  unsigned vs = 0, fs = 0, program = 0;
};

// Linking may be requested while the shaders still compile. No status is read here; FinishLink
// does that.
Linking StartLink(const char* vertexPrefix, const char* vertex, const char* fragment) {
  Linking l;
  l.vs = StartCompile(GL_VERTEX_SHADER, vertexPrefix, vertex);
  l.fs = StartCompile(GL_FRAGMENT_SHADER, nullptr, fragment);
  l.program = glCreateProgram();
  glAttachShader(l.program, l.vs);
  glAttachShader(l.program, l.fs);
  glLinkProgram(l.program);
  return l;
}

bool Compiled(unsigned shader) {
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return true;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  Log::Error(std::string("GL shader does not compile: ") + log);
  return false;
}

// The linked program, or 0 (with the reason logged); the shaders go either way.
unsigned FinishLink(const Linking& l) {
  const bool vertexCompiled = Compiled(l.vs);  // both asked, so both logs are written
  const bool compiled = Compiled(l.fs) && vertexCompiled;
  // Shaders attached to a program are just marked here and go when the program does.
  glDeleteShader(l.vs);
  glDeleteShader(l.fs);
  GLint ok = 0;
  // Asked only if both shaders compiled, so a compile error is not followed by a second message
  // about linking. `ok` otherwise stays 0 and the program is deleted.
  if (compiled) glGetProgramiv(l.program, GL_LINK_STATUS, &ok);
  if (compiled && !ok) {
    char log[1024] = {};
    glGetProgramInfoLog(l.program, sizeof log, nullptr, log);
    Log::Error(std::string("GL program does not link: ") + log);
  }
  if (!ok) {
    glDeleteProgram(l.program);
    return 0;
  }
  return l.program;
}

// A unit box: 4 corners a face so each face has its own normal. Position, normal.
void CubeData(std::vector<float>& v, std::vector<std::uint16_t>& idx) {
  const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int f = 0; f < 6; ++f) {
    const glm::vec3 n(faces[f][0], faces[f][1], faces[f][2]);
    // Picks an axis that lies across the normal; the cross product gives the second. For n = (1,
    // 0, 0), a is (0, 1, 0) and b is (0, 0, 1).
    const glm::vec3 a = std::fabs(n.x) > 0.5f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 b = glm::cross(n, a);
    // Six floats make a vertex, so the third face finds 48 floats and starts at vertex 8.
    const auto base = static_cast<std::uint16_t>(v.size() / 6);
    for (int k = 0; k < 4; ++k) {
      // The corners go round the face: (-,-), (+,-), (+,+), (-,+). The two triangles below share
      // the diagonal from corner 0 to corner 2.
      const float sa = (k == 1 || k == 2) ? 0.5f : -0.5f, sb = (k >= 2) ? 0.5f : -0.5f;
      const glm::vec3 p = n * 0.5f + a * sa + b * sb;
      v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    idx.insert(idx.end(), {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2), base,
                           static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)});
  }
}

// The name becomes part of a path below Sprites/. Slashes inside it allow subfolders, and dots are
// not among the accepted characters: "ui/coin_1" passes, "../coin" does not.
bool SafeSpriteName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '/';
  });
}

// Turns `capability` on or off unless `known` (-1 while not known) says it already is.
void SetCapability(GLenum capability, bool on, int& known) {
  // -1 equals neither 0 nor 1, so the first call reaches GL.
  if (known == static_cast<int>(on)) return;
  known = on;
  if (on) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

}  // namespace

// Needs a current GL context. If a program fails, _ok stays false, nothing more is created, and
// Draw and Warm return at once.
GlRenderer::GlRenderer(const BakedFontSet* fonts)
    : _fonts(fonts), _cubeId(RenderIds::Of("cube")), _quadId(RenderIds::Of("quad")) {
  _ok = BuildPrograms();
  if (!_ok) return;
  BuildMeshes();
  glGenBuffers(1, &_instanceBuffer);

  glGenVertexArrays(1, &_uiVao);
  glGenBuffers(1, &_uiBuffer);
  glGenBuffers(1, &_uiIndices);
  // The vertex array is bound first because it records the index buffer and the attribute layout.
  // An attribute pointer also captures the array buffer bound at that moment, so _uiBuffer has to
  // be bound before the pointers are set. Both buffers get their storage later, in UploadUi.
  glBindVertexArray(_uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiIndices);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, shade)));
  glBindVertexArray(0);

  // Page 0 is plain white (what pictureless draws bind); the sheet follows.
  unsigned white = 0;
  glGenTextures(1, &white);
  glBindTexture(GL_TEXTURE_2D, white);
  const std::uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // The default minifying filter expects mipmaps; with this texture's single level it would be
  // incomplete and read as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  _pages.push_back(white);
  LoadSheet();

  if (_fonts && _fonts->texels) {
    glGenTextures(1, &_fontTexture);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    // Atlas rows are one byte per texel and unpadded, so the default alignment of 4 would skew an
    // atlas whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _fonts->atlasWidth, _fonts->atlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                 _fonts->texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // Without a font the white texture stands in, so the UI shader has something bound on unit 1.
  // The destructor allows for the shared handle.
  if (!_fontTexture) _fontTexture = white;

  // State no draw changes.
  glDisable(GL_CULL_FACE);
  // glClear ignores the viewport but obeys the scissor, so this is what confines a camera's clear
  // to its own rectangle.
  glEnable(GL_SCISSOR_TEST);
  // Expects colours already multiplied by their alpha, which is the form LoadPicture gives PNG
  // pixels.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Equal depth passes, so a surface drawn later at the same depth still shows.
  glDepthFunc(GL_LEQUAL);
  // Pulls a surface slightly towards the viewer, so a sprite lying on a mesh does not flicker
  // against it. It acts only while the capability is on, which the sprite draws see to.
  glPolygonOffset(-1.0f, -2.0f);
  // The binds above went straight to GL, so the mirror has to start from unknown.
  ForgetBindings();
}

GlRenderer::~GlRenderer() {
  for (Mesh* m : {&_cube, &_quad}) {
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ibo);
  }
  glDeleteBuffers(1, &_instanceBuffer);
  glDeleteVertexArrays(1, &_uiVao);
  glDeleteBuffers(1, &_uiBuffer);
  glDeleteBuffers(1, &_uiIndices);
  // The font texture may be page 0, which goes with the pages below; the test avoids deleting that
  // handle twice. GL ignores a handle of 0, so a page still waiting for its picture may stay in
  // the list.
  if (_fontTexture && (_pages.empty() || _fontTexture != _pages[0])) glDeleteTextures(1, &_fontTexture);
  if (!_pages.empty()) glDeleteTextures(static_cast<GLsizei>(_pages.size()), _pages.data());
  glDeleteProgram(_meshProgram);
  glDeleteProgram(_spriteProgram);
  glDeleteProgram(_uiProgram);
}

bool GlRenderer::BuildPrograms() {
  const Linking mesh = StartLink(kInstancedInputs, kMeshVertex, kMeshFragment);
  const Linking sprite = StartLink(kInstancedInputs, kSpriteVertex, kSpriteFragment);
  const Linking ui = StartLink(nullptr, kUiVertex, kUiFragment);
  _meshProgram = FinishLink(mesh);
  _spriteProgram = FinishLink(sprite);
  _uiProgram = FinishLink(ui);
  if (!_meshProgram || !_spriteProgram || !_uiProgram) return false;
  // Locations exist only after a successful link, hence the check above.
  _meshViewProjection = glGetUniformLocation(_meshProgram, "uViewProjection");
  _meshLit = glGetUniformLocation(_meshProgram, "uLit");
  _spriteViewProjection = glGetUniformLocation(_spriteProgram, "uViewProjection");
  _uiArea = glGetUniformLocation(_uiProgram, "uArea");
  // Uniforms that never change.
  glUseProgram(_meshProgram);
  glUniform3fv(glGetUniformLocation(_meshProgram, "uLightDirection"), 1, glm::value_ptr(kLightDirection));
  glUseProgram(_spriteProgram);
  // Unit 0 holds the picture and unit 1 the font, matching the BindTexture calls in DrawCamera and
  // DrawUi.
  glUniform1i(glGetUniformLocation(_spriteProgram, "uPicture"), 0);
  glUseProgram(_uiProgram);
  glUniform1i(glGetUniformLocation(_uiProgram, "uPicture"), 0);
  glUniform1i(glGetUniformLocation(_uiProgram, "uFont"), 1);
  // The texture reads a texel t as t / 255.
  glUniform2f(glGetUniformLocation(_uiProgram, "uFontRange"), _fonts ? _fonts->distanceLow : 0.0f,
              _fonts ? _fonts->distanceStep * 255.0f : 1.0f);
  glUseProgram(0);
  return true;
}

// Vertices are six floats, position then normal. The indices are 16-bit, as the mesh draw calls
// expect.
GlRenderer::Mesh GlRenderer::MakeMesh(const std::vector<float>& vertices, const std::vector<std::uint16_t>& indices) {
  Mesh m;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
               indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  // Locations 2 to 7 advance once per instance: four matrix columns, the colour and the picture
  // rectangle. Their pointers are left to BindInstances, since they depend on where a batch
  // starts.
  for (GLuint loc = 2; loc <= 7; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  // Unbound so that a later index buffer bind does not land in this mesh.
  glBindVertexArray(0);
  m.indexCount = static_cast<int>(indices.size());
  return m;
}

void GlRenderer::BuildMeshes() {
  std::vector<float> v;
  std::vector<std::uint16_t> idx;
  CubeData(v, idx);
  _cube = MakeMesh(v, idx);
  // The quad faces -z; its normal says so for the lit mesh shader.
  _quad = MakeMesh({-0.5f, -0.5f, 0, 0, 0, -1, -0.5f, 0.5f, 0, 0, 0, -1, 0.5f, 0.5f, 0, 0, 0, -1, 0.5f, -0.5f, 0, 0, 0, -1},
                   {0, 1, 2, 0, 2, 3});
}

// ES 3.0 has no draw call with a first instance, so the start is built into the attribute
// pointers: for a batch starting at instance 10 they begin 10 * sizeof(Instance) bytes in. It
// therefore has to run before each instanced draw, even when the mesh stays the same.
void GlRenderer::BindInstances(const Mesh& mesh, std::size_t first) {
  BindVertexArray(mesh.vao);
  // The pointers below capture this buffer, so it has to be bound before them.
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  const std::size_t base = first * sizeof(Instance);
  // A matrix takes four locations, one per column: column 2 goes to location 4 and starts 32 bytes
  // into `world`.
  for (GLuint c = 0; c < 4; ++c) {
    glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, world) + c * 4 * sizeof(float)));
  }
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, uv)));
}

// Returns the page the picture went to, or -1 with the pages unchanged. With `intoPage` at 0 or
// above it fills a page already reserved instead of adding one.
int GlRenderer::LoadPicture(const std::string& path, bool mipmaps, int* width, int* height, int intoPage) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  // The indexed form first, which the web page ships; else the PNG.
  if (const std::optional<std::string> indexed = Resources::LoadText(IndexedPictureName(path))) {
    std::string why;
    if (!DecodeIndexedPicture(*indexed, w, h, px, why)) {
      Log::Warning("Picture cannot be read (" + why + "): " + IndexedPictureName(path));
      return -1;
    }
  } else {
#if TESSARY_NO_PNG
    return -1;  // the web page's bundle holds every picture in its indexed form
#else
    const std::optional<std::string> bytes = Resources::LoadText(path);
    if (!bytes) return -1;
    int n = 0;
    // The last argument asks for four channels whatever the file holds, which the copy below and
    // the RGBA upload rely on.
    stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                             static_cast<int>(bytes->size()), &w, &h, &n, 4);
    if (!decoded) {
      Log::Warning("Picture cannot be read: " + path);
      return -1;
    }
    px.assign(decoded, decoded + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(decoded);
    // Premultiplied, so filtering never pulls in the colour of clear pixels.
    for (std::size_t i = 0; i < px.size(); i += 4) {
      // Adding 127 rounds the division: 200 at alpha 128 becomes 25727 / 255 = 100, and alpha 0
      // clears the colour.
      for (int c = 0; c < 3; ++c) px[i + c] = static_cast<std::uint8_t>((px[i + c] * px[i + 3] + 127) / 255);
    }
#endif
  }
  unsigned tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // Undoes the alignment of 1 set for the font; rows of four-byte pixels fit it at any width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Has to follow the upload, since the smaller levels are computed from the full-size one.
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  // The texture was bound behind the mirror's back; without this BindTexture could skip a bind
  // that is needed.
  ForgetBindings();
  if (width) *width = w;
  if (height) *height = h;
  if (intoPage >= 0) {
    _pages[static_cast<std::size_t>(intoPage)] = tex;
    return intoPage;
  }
  _pages.push_back(tex);
  return static_cast<int>(_pages.size() - 1);
}

// The sheet's rectangles now, its picture on a page kept for it until UploadSheet.
void GlRenderer::LoadSheet() {
  const std::optional<std::string> rects = Resources::LoadText("Sprites/sprites.json");
  // This is the index the next push_back will fill, so the atlas can refer to the page before it
  // exists.
  const int page = static_cast<int>(_pages.size());
  if (!rects || !_atlas.AddSheet(*rects, page)) {
    Log::Warning("The sprite sheet is missing; sprites draw as plain shapes");
    return;
  }
  // Holds the place, so pictures loaded before the sheet's do not take its number.
  _pages.push_back(0);
  _sheetPage = page;
}

void GlRenderer::UploadSheet() {
  const int page = _sheetPage;
  // Cleared before loading, so the upload is tried once whether or not it works.
  _sheetPage = -1;
  if (LoadPicture("Sprites/sprites.png", true, nullptr, nullptr, page) < 0) {
    Log::Warning("The sprite sheet is missing; sprites draw as plain shapes");
    // The rectangles still point to this page, so white makes the sprites plain coloured shapes.
    _pages[static_cast<std::size_t>(page)] = _pages[0];
  }
}

// Draw asks this only while a sheet page is waiting, so _sheetPage is a real page number here.
bool GlRenderer::DrawsFromSheet(const RenderList& list) const {
  for (const DrawItem& i : list.items) {
    if (i.kind == DrawKind::Sprite && _atlas.Find(i.asset).page == _sheetPage) return true;
  }
  for (const UiItem& u : list.ui) {
    if (u.kind == UiKind::Image && _atlas.Find(u.sprite).page == _sheetPage) return true;
  }
  return false;
}

// Has to run before the instances and the UI are built, as both look up frames in the atlas.
void GlRenderer::ResolveSprites(const RenderList& list) {
  auto resolve = [&](RenderIds::Id id) {
    // A sprite that failed once is remembered, so it costs one load attempt and one warning rather
    // than one a frame.
    if (id == RenderIds::None || _atlas.Find(id).found() || _missing.count(id)) return;
    const std::string& name = RenderIds::Name(id);
    int w = 0, h = 0;
    const int page = SafeSpriteName(name) ? LoadPicture("Sprites/" + name + ".png", false, &w, &h) : -1;
    if (page >= 0) {
      // The picture becomes a single frame covering its whole page, so the next lookup finds it.
      _atlas.AddWhole(name, page, w, h);
    } else {
      _missing.insert(id);
      Log::Warning("No picture for sprite " + name);
    }
  };
  for (const DrawItem& i : list.items) {
    if (i.kind == DrawKind::Sprite) resolve(i.asset);
  }
  for (const UiItem& u : list.ui) {
    if (u.kind == UiKind::Image) resolve(u.sprite);
  }
}

// With a size of 0 or less, Draw falls back to the list's screen size.
void GlRenderer::SetDrawableSize(int width, int height) {
  _width = width;
  _height = height;
}

// Item k becomes instance k, so the same batch indices serve both list.items and the buffer.
// Returns whether the contents differ from the last upload.
bool GlRenderer::UploadInstances(const RenderList& list) {
  _instances.resize(list.items.size());
  for (std::size_t k = 0; k < list.items.size(); ++k) {
    const DrawItem& item = list.items[k];
    Instance& inst = _instances[k];
    std::memcpy(inst.world, glm::value_ptr(item.world), sizeof inst.world);
    std::memcpy(inst.color, glm::value_ptr(item.color), sizeof inst.color);
    const SpriteFrame& f = item.kind == DrawKind::Sprite ? _atlas.Find(item.asset) : SpriteFrame();
    const glm::vec4 uv = f.found() ? f.uv : glm::vec4(0.0f);
    std::memcpy(inst.uv, glm::value_ptr(uv), sizeof inst.uv);
    // The slot is kept with zero alpha instead of being dropped, which would shift the instances
    // after it.
    if (item.kind == DrawKind::Sprite && !f.found()) inst.color[3] = 0.0f;  // nothing to show
  }
  const std::size_t bytes = _instances.size() * sizeof(Instance);
  if (!Changed(_uploadedInstances, _instances.data(), bytes)) return false;  // a still scene uploads nothing
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  if (_instances.size() > _instanceCapacity) {
    // Doubling leaves room for growth: 300 items reserve 600 slots. The new storage starts without
    // contents, and the write below fills in the full list.
    _instanceCapacity = std::max<std::size_t>(_instances.size() * 2, 256);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _instances.data());
  return true;
}

void GlRenderer::Draw(const RenderList& list) {
  if (!_ok) return;
  // The sheet's picture goes up in the second frame, so that the first (the start-up
  // scene: its backdrop and the name) is not held up by it, unless this one uses it.
  if (_sheetPage >= 0 && ((_drewFrame && !_sheetWaits) || DrawsFromSheet(list))) UploadSheet();
  _drewFrame = true;
  _drawCalls = 0;
  const int width = _width > 0 ? _width : list.screenWidth;
  const int height = _height > 0 ? _height : list.screenHeight;
  ResolveSprites(list);
  const bool instancesChanged = UploadInstances(list);
  BuildBatches(list.items, _batches, kMaxBatch);
  // Called on its own rather than inside the `||` below, where a change in the instances would
  // skip the UI upload.
  const bool uiChanged = UploadUi(list);
  // PictureChanged comes first so that it runs even when skipping is off; it also keeps the stored
  // key and the _drawAnyway count up to date.
  _skippedLast = !PictureChanged(list, instancesChanged || uiChanged) && _skipStill;
  if (_skippedLast) return;

  // Drawable pixels per screen pixel (a high-density window may differ).
  const float sx = list.screenWidth > 0 ? static_cast<float>(width) / static_cast<float>(list.screenWidth) : 1.0f;
  const float sy = list.screenHeight > 0 ? static_cast<float>(height) / static_cast<float>(list.screenHeight) : 1.0f;
  // Kept for DrawUi, which converts the viewport back to screen pixels. An 800-pixel screen on a
  // 1600-pixel drawable gives 2.
  _scale = glm::vec2(sx, sy);
  const glm::ivec4 full(0, 0, width, height);
  if (list.cameras.empty()) {
    SetViewport(full);
    SetClearColor(glm::vec4(0, 0, 0, 1));
    // glClear leaves depth alone while depth writes are off, and the last blended draw may have
    // left them so.
    SetDepthMask(true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Runs on through the cameras, so the batches have to be in camera order.
  std::size_t batch = 0;
  for (std::size_t k = 0; k < list.cameras.size(); ++k) {
    const CameraItem& cam = list.cameras[k];
    const glm::ivec4 view(static_cast<int>(static_cast<float>(cam.viewport.x) * sx),
                          static_cast<int>(static_cast<float>(cam.viewport.y) * sy),
                          static_cast<int>(static_cast<float>(cam.viewport.z) * sx),
                          static_cast<int>(static_cast<float>(cam.viewport.w) * sy));
    SetViewport(view);
    if (cam.clear != CameraClearFlags::Nothing) {
      // Depth is cleared even when the colour is kept, so this camera's scene is not hidden by
      // what an earlier one drew.
      GLbitfield bits = GL_DEPTH_BUFFER_BIT;
      if (cam.clear == CameraClearFlags::SolidColor) {
        SetClearColor(cam.clearColor);
        bits |= GL_COLOR_BUFFER_BIT;
      }
      SetDepthMask(true);
      glClear(bits);
    }
    DrawUi(static_cast<int>(k));  // the backdrop, laid out in screen pixels but cut to the camera's rectangle
    DrawCamera(list, k, batch);
  }
  SetViewport(full);
  DrawUi(-1);
}

// Issues one invisible draw for the programs and blend states used by meshes and sprites, because
// drivers often put off part of the work until a program's first draw. It runs once.
void GlRenderer::Warm() {
  if (!_ok || _warm) return;
  _warm = true;
  // One instance whose world matrix is zero: every corner lands on the eye, outside
  // the view, so nothing is drawn.
  const Instance none{};
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  if (_instanceCapacity == 0) {
    _instanceCapacity = 256;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof none, &none);
  _uploadedInstances.clear();  // the buffer no longer holds the last list's
  SetDepthTest(true);
  // Meshes can be drawn opaque or blended, so both states are gone through. The sprite draw after
  // the loop uses the blended state left by the last round.
  for (const bool blended : {false, true}) {
    SetBlend(blended);
    SetPolygonOffset(false);
    UseProgram(_meshProgram);
    for (const Mesh* mesh : {&_cube, &_quad}) {
      BindInstances(*mesh, 0);
      glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_SHORT, nullptr, 1);
    }
  }
  SetPolygonOffset(true);
  UseProgram(_spriteProgram);
  BindTexture(0, _pages.back());
  BindInstances(_quad, 0);
  glDrawElementsInstanced(GL_TRIANGLES, _quad.indexCount, GL_UNSIGNED_SHORT, nullptr, 1);
}

// Returns whether the UI's vertices changed, counting a UI that has just disappeared.
bool GlRenderer::UploadUi(const RenderList& list) {
  _ui.Build(list, _atlas, _fonts);
  const std::size_t quads = _ui.quadCount();
  if (quads > _uiCapacity) {
    // At least 1024 quads, else twice what is needed, so a slowly growing UI does not reallocate
    // each frame.
    _uiCapacity = std::max<std::size_t>(quads * 2, 1024);
    std::vector<std::uint32_t> idx;  // grows with the UI, not every frame
    idx.reserve(_uiCapacity * 6);
    for (std::uint32_t q = 0; q < _uiCapacity; ++q) {
      const std::uint32_t b = q * 4;
      // Quad 3 owns vertices 12 to 15 and becomes 12, 13, 14 and 12, 14, 15. The pattern does not
      // depend on the contents, so it is written only when the capacity grows.
      idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    BindVertexArray(_uiVao);  // the index buffer is part of its state
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_uiCapacity * 4 * sizeof(UiVertex)), nullptr,
                 GL_STREAM_DRAW);
    _uploadedUi.clear();  // the new buffer holds nothing yet
  }
  if (quads && Changed(_uploadedUi, _ui.vertices().data(), _ui.vertices().size() * sizeof(UiVertex))) {
    glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_ui.vertices().size() * sizeof(UiVertex)),
                    _ui.vertices().data());
    return true;
  }
  // Reached with quads when their bytes are unchanged, or without quads. An empty UI is a change
  // only if the last upload had something.
  if (quads || _uploadedUi.empty()) return false;
  _uploadedUi.clear();  // the UI went
  return true;
}

// The buffers' contents aside, a picture is made of the drawable's size, the cameras,
// how the items and the UI are cut into draws and the pictures these bind (a picture
// that goes up unused changes nothing).
bool GlRenderer::PictureChanged(const RenderList& list, bool buffersChanged) {
  std::vector<std::uint32_t>& key = _frameKey;
  key.clear();
  // Each value as its bits: floats compare exactly, ids keep every bit.
  auto word = [](auto value) {
    if constexpr (std::is_floating_point_v<decltype(value)>) {
      const float f = static_cast<float>(value);
      std::uint32_t bits = 0;
      // Comparing bits treats 0.0 and -0.0 as different, which costs at most a needless redraw.
      std::memcpy(&bits, &f, sizeof bits);
      return bits;
    } else {
      return static_cast<std::uint32_t>(value);
    }
  };
  // Pushes its values in argument order, so equal frames build equal keys.
  auto add = [&](auto... values) { (key.push_back(word(values)), ...); };
  add(_width, _height, list.screenWidth, list.screenHeight);
  // The key holds texture handles rather than page numbers, so a page whose picture has just
  // arrived counts as a change.
  auto texture = [this](int page) { return page >= 0 ? _pages[static_cast<std::size_t>(page)] : _pages[0]; };
  for (const CameraItem& cam : list.cameras) {
    add(cam.viewport.x, cam.viewport.y, cam.viewport.z, cam.viewport.w, static_cast<int>(cam.clear));
    add(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
    const glm::mat4 vp = cam.projection * cam.view;
    const float* m = glm::value_ptr(vp);
    for (int k = 0; k < 16; ++k) add(m[k]);
  }
  for (const DrawBatch& b : _batches) {
    add(b.first, b.count, b.camera, static_cast<int>(b.kind), b.mesh, b.blended, b.lit);
  }
  for (const DrawItem& item : list.items) {
    // One entry per sprite, because DrawCamera splits a batch wherever the texture page changes.
    if (item.kind == DrawKind::Sprite) add(texture(_atlas.Find(item.asset).page));
  }
  for (const UiRun& run : _ui.runs()) add(run.firstQuad, run.quadCount, texture(run.page), run.camera);
  bool changed = buffersChanged || key != _drawnFrame;
  // Counts down the frames that are to be drawn even if nothing changed.
  if (_drawAnyway > 0) {
    --_drawAnyway;
    changed = true;
  }
  // Swapping keeps both vectors' storage for the next frame. `key` refers to _frameKey and holds
  // the older frame afterwards.
  if (changed) std::swap(_drawnFrame, _frameKey);
  return changed;
}

// `batch` comes in at this camera's first batch and is left at the next camera's.
void GlRenderer::DrawCamera(const RenderList& list, std::size_t camera, std::size_t& batch) {
  const CameraItem& cam = list.cameras[camera];
  const glm::mat4 vp = cam.projection * cam.view;
  SetDepthTest(true);
  for (; batch < _batches.size() && _batches[batch].camera == camera; ++batch) {
    const DrawBatch& b = _batches[batch];
    // This also turns depth writes off for blended batches.
    SetBlend(b.blended);
    if (b.kind == DrawKind::Mesh) {
      SetPolygonOffset(false);
      UseProgram(_meshProgram);
      SetUniform(_meshViewProjection, _meshViewProjectionSet, vp);
      const float lit = b.lit ? 1.0f : 0.0f;
      if (lit != _meshLitSet) {
        glUniform1f(_meshLit, lit);
        _meshLitSet = lit;
      }
      // A mesh id other than the quad's draws as the cube.
      const Mesh& mesh = b.mesh == _quadId ? _quad : _cube;
      BindInstances(mesh, b.first);
      glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(b.count));
      ++_drawCalls;
      continue;
    }
    // Sprites: decals over what lies under them, cut where the texture changes.
    SetPolygonOffset(true);
    UseProgram(_spriteProgram);
    SetUniform(_spriteViewProjection, _spriteViewProjectionSet, vp);
    std::uint32_t start = b.first;
    const std::uint32_t end = b.first + b.count;
    while (start < end) {
      // Groups neighbours on the same page: pages 2, 2, 5 become a draw of two instances and a
      // draw of one. The order is kept, since blended sprites depend on it. A group without a page
      // is stepped over.
      const int page = _atlas.Find(list.items[start].asset).page;
      std::uint32_t stop = start + 1;
      while (stop < end && _atlas.Find(list.items[stop].asset).page == page) ++stop;
      if (page >= 0) {
        BindTexture(0, _pages[static_cast<std::size_t>(page)]);
        BindInstances(_quad, start);
        glDrawElementsInstanced(GL_TRIANGLES, _quad.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(stop - start));
        ++_drawCalls;
      }
      start = stop;
    }
  }
}

// `camera` selects the runs to draw; -1 stands for those laid over the whole screen.
void GlRenderer::DrawUi(int camera) {
  bool begun = false;
  for (const UiRun& run : _ui.runs()) {
    if (run.camera != camera || run.quadCount == 0) continue;
    // State is set when the first matching run turns up, so a camera without UI costs no GL calls.
    if (!begun) {
      begun = true;
      SetDepthTest(false);
      SetBlend(true);
      UseProgram(_uiProgram);
      // The viewport in screen pixels, so UI positions land where they were laid out.
      const glm::ivec4& v = _state.viewport;
      const glm::vec4 area(glm::vec2(v.x, v.y) / _scale, glm::vec2(v.z, v.w) / _scale);
      if (area != _uiAreaSet) {
        glUniform4fv(_uiArea, 1, glm::value_ptr(area));
        _uiAreaSet = area;
      }
      BindTexture(1, _fontTexture);
      BindVertexArray(_uiVao);
    }
    BindTexture(0, _pages[static_cast<std::size_t>(run.page >= 0 ? run.page : 0)]);
    // The offset is in bytes: a run starting at quad 10 skips 60 indices of 4 bytes, or 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(run.firstQuad) * 6 * sizeof(std::uint32_t)));
    ++_drawCalls;
  }
}

// Whether `bytes` at `data` differ from `copy`, which then holds them.
bool GlRenderer::Changed(std::vector<std::uint8_t>& copy, const void* data, std::size_t bytes) {
  // The sizes are compared first, so memcmp reads no further than either block.
  if (copy.size() == bytes && (bytes == 0 || std::memcmp(copy.data(), data, bytes) == 0)) return false;
  const auto* from = static_cast<const std::uint8_t*>(data);
  copy.assign(from, from + bytes);
  return true;
}

// To be called after binding anything directly, so that the next UseProgram, BindVertexArray and
// BindTexture reach GL. Blending, depth and viewport keep their mirrored values.
void GlRenderer::ForgetBindings() {
  _state.program = _state.vao = kUnknown;
  _state.textures[0] = _state.textures[1] = kUnknown;
  _state.activeUnit = -1;
}

// What was last set stays set between frames: nothing else draws in this context.
void GlRenderer::SetViewport(const glm::ivec4& v) {
  if (v == _state.viewport) return;
  _state.viewport = v;
  glViewport(v.x, v.y, v.z, v.w);
  // The scissor follows the viewport, so clears and draws are cut to the same rectangle.
  glScissor(v.x, v.y, v.z, v.w);
}

void GlRenderer::SetClearColor(const glm::vec4& c) {
  if (c == _state.clearColor) return;
  _state.clearColor = c;
  glClearColor(c.r, c.g, c.b, c.a);
}

void GlRenderer::SetBlend(bool blended) {
  SetCapability(GL_BLEND, blended, _state.blend);
  // Blended surfaces are tested against depth but do not write it, so they do not hide what is
  // drawn behind them later.
  SetDepthMask(!blended);
}

void GlRenderer::SetDepthMask(bool write) {
  if (write == _state.depthMask) return;
  _state.depthMask = write;
  glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void GlRenderer::SetDepthTest(bool test) { SetCapability(GL_DEPTH_TEST, test, _state.depthTest); }

void GlRenderer::SetPolygonOffset(bool on) { SetCapability(GL_POLYGON_OFFSET_FILL, on, _state.polygonOffset); }

void GlRenderer::UseProgram(unsigned program) {
  if (program == _state.program) return;
  _state.program = program;
  glUseProgram(program);
}

void GlRenderer::BindVertexArray(unsigned vao) {
  if (vao == _state.vao) return;
  _state.vao = vao;
  glBindVertexArray(vao);
}

void GlRenderer::BindTexture(int unit, unsigned texture) {
  // Checked before the unit is switched, so a texture already in place costs no call at all.
  if (texture == _state.textures[unit]) return;
  _state.textures[unit] = texture;
  if (unit != _state.activeUnit) {
    _state.activeUnit = unit;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  }
  glBindTexture(GL_TEXTURE_2D, texture);
}

// The program that owns `location` has to be in use, and `set` has to be the copy kept for that
// uniform. A program keeps its uniforms while another is in use, so the copy stays right across
// switches.
void GlRenderer::SetUniform(int location, glm::mat4& set, const glm::mat4& value) {
  if (value == set) return;
  set = value;
  glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace platform::gl

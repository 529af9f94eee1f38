// The GL renderer: draws a render list with OpenGL ES 3 (desktop) or WebGL2 (web).
//
// Per frame: for each camera in order, clear its viewport as it asks, draw the UI of
// canvases bound to it (its backdrop), then its items batch by batch (one instanced
// draw per batch, boxes lit with edge darkening, sprites from the sprite sheet);
// then the overlay UI in one pass of quads. All per-frame data goes into buffers that
// are kept and grown, never freed, so a steady frame allocates nothing.
//
// Pictures come from the assets: the sheet "Sprites/sprites.png" with its rectangles
// "Sprites/sprites.json", and any other sprite name as a whole picture
// "Sprites/<name>.png", read the first time a list names it. The font is the one baked
// into the build (platform/render/font_data.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/render/batching.h"
#include "platform/render/render_list.h"
#include "platform/render/sprite_atlas.h"
#include "platform/render/ui_geometry.h"

namespace platform::gl {

class GlRenderer : public RenderBackend {
 public:
  // Needs a current GL ES 3 context; `fonts` may be none (no text is drawn then).
  explicit GlRenderer(const BakedFontSet* fonts);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // False when a shader failed to build (the reason went to the log).
  bool ok() const { return _ok; }

  void Draw(const RenderList& list) override;

  // The drawable's size in pixels, when it differs from the list's screen size.
  void SetDrawableSize(int width, int height);
  // Draw calls issued by the last Draw (batches of items plus UI runs).
  int drawCalls() const { return _drawCalls; }
  // With `skip`, a frame whose picture is the last one's draws nothing at all. Only for
  // a drawable that keeps its picture until drawn again (a browser's canvas, which then
  // is not composited again either), never for a swap chain.
  void SkipStillFrames(bool skip) { _skipStill = skip; }
  // The next frame is drawn even if still: the page was hidden, and the browser may
  // have let its picture go.
  void RedrawSoon() { _drawAnyway = 1; }
  // The last Draw found the picture unchanged and drew nothing.
  bool skippedLast() const { return _skippedLast; }
  // With `wait`, the sprite sheet's picture goes up only when a list draws from it or
  // at PrepareSheet(), instead of in the second frame.
  void SheetWaits(bool wait) { _sheetWaits = wait; }
  // Puts the sheet's picture up now, unless it is up already.
  void PrepareSheet() {
    if (_sheetPage >= 0) UploadSheet();
  }
  // Draws nothing visible with every program and state the scenes draw their items
  // with, so a driver that builds its pipelines on first use (a software renderer
  // takes tens of milliseconds for each) has them before the first scene with items.
  // Once; the picture drawn since the last Draw is kept.
  void Warm();

 private:
  struct Instance {
    float world[16];
    float color[4];
    float uv[4];
  };
  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };

  bool BuildPrograms();
  void BuildMeshes();
  Mesh MakeMesh(const std::vector<float>& vertices, const std::vector<std::uint16_t>& indices);
  void BindInstances(const Mesh& mesh, std::size_t firstInstance);
  void LoadSheet();
  void UploadSheet();
  bool DrawsFromSheet(const RenderList& list) const;
  // The picture as a new page, or into page `intoPage` when that is given.
  int LoadPicture(const std::string& path, bool mipmaps, int* width, int* height, int intoPage = -1);
  void ResolveSprites(const RenderList& list);
  void DrawCamera(const RenderList& list, std::size_t camera, std::size_t& item);
  void DrawUi(int camera);
  // Both say whether what the buffer holds changed.
  bool UploadInstances(const RenderList& list);
  bool UploadUi(const RenderList& list);

  // GL state through what was last set, so a steady frame sets only what changes.
  void SetViewport(const glm::ivec4& pixels);  // and the scissor
  void SetClearColor(const glm::vec4& color);
  void SetBlend(bool blended);  // blended draws leave the depth buffer alone
  void SetDepthMask(bool write);
  void SetDepthTest(bool test);
  void SetPolygonOffset(bool on);
  void UseProgram(unsigned program);
  void BindVertexArray(unsigned vao);
  void BindTexture(int unit, unsigned texture);
  void SetUniform(int location, glm::mat4& set, const glm::mat4& value);
  void ForgetBindings();  // after binding outside the helpers above
  static bool Changed(std::vector<std::uint8_t>& copy, const void* data, std::size_t bytes);
  // Whether this frame's picture may differ from the last one drawn.
  bool PictureChanged(const RenderList& list, bool buffersChanged);

  const BakedFontSet* _fonts;
  bool _ok = false;
  unsigned _meshProgram = 0, _spriteProgram = 0, _uiProgram = 0;
  int _meshViewProjection = -1, _meshLit = -1;
  int _spriteViewProjection = -1;
  int _uiArea = -1;
  // Uniform values last uploaded; GL starts every uniform at zero.
  glm::mat4 _meshViewProjectionSet{0.0f}, _spriteViewProjectionSet{0.0f};
  float _meshLitSet = 0.0f;
  glm::vec4 _uiAreaSet{0.0f};
  static constexpr unsigned kUnknown = ~0u;
  struct State {
    glm::ivec4 viewport{-1};
    glm::vec4 clearColor{0.0f};  // GL's own start
    int blend = -1, depthMask = -1, depthTest = -1, polygonOffset = -1;  // -1: not known
    unsigned program = kUnknown, vao = kUnknown;
    unsigned textures[2] = {kUnknown, kUnknown};
    int activeUnit = -1;
  } _state;
  glm::vec2 _scale{1.0f};  // drawable pixels per screen pixel
  Mesh _cube, _quad;
  unsigned _instanceBuffer = 0;
  std::size_t _instanceCapacity = 0;  // instances
  unsigned _uiVao = 0, _uiBuffer = 0, _uiIndices = 0;
  std::size_t _uiCapacity = 0;  // quads
  std::vector<unsigned> _pages;  // picture textures by page
  int _sheetPage = -1;           // the sheet's page while its picture waits to go up
  bool _drewFrame = false;
  unsigned _fontTexture = 0;
  SpriteAtlas _atlas;
  std::unordered_set<RenderIds::Id> _missing;  // sprites with no picture, reported once
  std::vector<Instance> _instances;
  std::vector<std::uint8_t> _uploadedInstances, _uploadedUi;  // what the buffers hold
  std::vector<std::uint32_t> _drawnFrame, _frameKey;  // what else decided the last picture drawn, and this one's
  bool _skipStill = false;
  bool _sheetWaits = false;
  bool _warm = false;
  bool _skippedLast = false;
  int _drawAnyway = 0;  // frames still drawn whatever they show
  std::vector<DrawBatch> _batches;
  UiGeometry _ui;
  int _width = 0, _height = 0;  // drawable pixels; 0: the list's screen
  int _drawCalls = 0;
  RenderIds::Id _cubeId, _quadId;
};

}  // namespace platform::gl

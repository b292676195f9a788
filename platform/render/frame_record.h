// Nothing is really drawn: each frame's drawing is written down here instead, for the host and for tests.
#pragma once

#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/runtime.h"

namespace Brask::Engine {

class Camera;

enum class CommandKind {
  SetGlobal,
  SetKeyword,
  GetTemporary,
  ReleaseTemporary,
  SetTarget,
  SetMatrices,
  Clear,
  Copy,
  DrawRenderer,
  DrawMesh,
};

// One executed command. Only the members that its kind has are set.
struct RecordedCommand {
  CommandKind kind;
  std::string buffer;  // The name of its command buffer; empty for immediate drawing.
  std::string name;    // The property, keyword or pass tag, or a copy's source.
  std::string target;
  Vec2Int size;  // Of the target.
  bool on = false;
  int32_t pass = -1;
  Handle<Material> material;
  Handle<Renderer> renderer;
  Handle<Mesh> mesh;
  Mat4 matrix;
  Handle<Camera> camera;
};

enum class ShapeKind { Line, Box, WireBox, Sphere, WireSphere };

// A line runs from `position` to `extent`; a box has the size `extent`, and a sphere the radius `extent.x`.
struct DebugShape {
  ShapeKind kind;
  Vec3 position;
  Vec3 extent;
  Color color;
};

struct LabelStyle {
  int32_t fontSize = 0;  // 0 is the host's default.
  bool bold = false;
  bool panel = false;  // Fills the rectangle behind the text.
};

struct Label {
  Rect rect;  // In screen pixels, from the top left.
  std::string text;
  Color color;
  LabelStyle style;
};

// Emptied when the next frame begins.
class FrameRecord : public Service {
 public:
  void DrawLine(const Vec3& from, const Vec3& to, const Color& color);
  void DrawBox(const Bounds& box, const Color& color, bool wire = false);
  void DrawSphere(const Vec3& center, float radius, const Color& color, bool wire = false);
  void DrawLabel(const Rect& rect, std::string text, const Color& color = kWhite, const LabelStyle& style = {});
  void DrawMesh(Mesh& mesh, const Mat4& matrix, Handle<Material> material, int32_t pass = 0);

  std::vector<RecordedCommand> commands;
  std::vector<DebugShape> shapes;
  std::vector<Label> labels;

 private:
  void Run(Phase phase) override;
};

FrameRecord& Frame();

// Stretches the source over a rectangle of the target's unit square. Whatever the material, the pixels are copied.
RecordedCommand& Copy(const Texture& source, Texture& target, Handle<Material> material = nullptr, int32_t pass = -1,
                      const Rect& area = {0, 0, 1, 1});

}  // namespace Brask::Engine

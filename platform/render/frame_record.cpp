/*
 * Appends shapes, labels and commands to three lists and empties them together once a frame. The
 * Draw methods only write entries, while Copy first changes the target's pixels and then notes
 * what it did. Entries stand in the order of the calls.
 */
#include "platform/render/frame_record.h"

namespace Brask::Engine {

void FrameRecord::DrawLine(const Vec3& from, const Vec3& to, const Color& color) {
  shapes.push_back({ShapeKind::Line, from, to, color});
}

void FrameRecord::DrawBox(const Bounds& box, const Color& color, bool wire) {
  shapes.push_back({wire ? ShapeKind::WireBox : ShapeKind::Box, box.center, box.size, color});
}

void FrameRecord::DrawSphere(const Vec3& center, float radius, const Color& color, bool wire) {
  shapes.push_back({wire ? ShapeKind::WireSphere : ShapeKind::Sphere, center, Vec3(radius), color});
}

void FrameRecord::DrawLabel(const Rect& rect, std::string text, const Color& color, const LabelStyle& style) {
  labels.push_back({rect, std::move(text), color, style});
}

void FrameRecord::DrawMesh(Mesh& mesh, const Mat4& matrix, Handle<Material> material, int32_t pass) {
  commands.push_back(
      {.kind = CommandKind::DrawMesh, .pass = pass, .material = std::move(material), .mesh = mesh, .matrix = matrix});
}

void FrameRecord::Run(Phase phase) {
  // The lists are cleared in the Input phase alone, so what a frame drew can still be read in its
  // later phases.
  if (phase != Phase::Input) return;
  commands.clear();
  shapes.clear();
  labels.clear();
}

FrameRecord& Frame() { return State<FrameRecord>(); }

// The returned reference points into the commands vector, so it holds only until the next command
// is added or the list is cleared. The material and the pass are recorded but do not affect the
// pixels.
RecordedCommand& Copy(const Texture& source, Texture& target, Handle<Material> material, int32_t pass,
                      const Rect& area) {
  target.StretchCopy(source, area);
  return Frame().commands.emplace_back(RecordedCommand{.kind = CommandKind::Copy,
                                                       .name = source.name(),
                                                       .target = target.name(),
                                                       .size = {target.width(), target.height()},
                                                       .pass = pass,
                                                       .material = std::move(material)});
}

}  // namespace Brask::Engine

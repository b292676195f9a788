/*
 * Stores drawing commands as functions and runs them later, in order, against the context of one
 * camera. Recording therefore changes nothing: names are looked up, textures created and shader
 * globals set only in Execute. The context carries the present target and the temporaries from one
 * buffer to the next, and what the commands do is written to the frame record. Draws are chosen
 * from a list of renderers made once, when the context is built.
 */
#include "platform/render/command_buffer.h"

#include <algorithm>
#include <tuple>

#include "core/base/error.h"
#include "platform/scene/scene.h"

namespace Brask::Engine {

RenderContext::RenderContext(Camera& camera, RenderTexture& image, ShaderReplacement replacement)
    : camera_(camera), image_(image), replacement_(std::move(replacement)), target_(image) {
  // Only the enabled flag and the layer decide; position plays no part. A renderer enabled after
  // this point is not drawn by this context.
  for (const Ptr<Renderer> renderer : FindComponents<Renderer>()) {
    if (renderer->enabled() && camera.cullingMask.Contains(renderer->object().layer)) visible_.push_back(renderer);
  }
}

RenderContext::~RenderContext() {
  for (const auto& [id, texture] : temporaries_) {
    if (texture) DestroyImmediate(*texture);
  }
}

void RenderContext::Execute(CommandBuffer& buffer) {
  bufferName_ = buffer.name_;
  // The list is taken out before the first command runs, so the buffer is already empty if a
  // command throws, and the remaining commands are dropped.
  for (const auto& command : std::exchange(buffer.commands_, {})) command(*this);
}

Texture& RenderContext::Resolve(const TargetRef& target) const {
  if (const auto* texture = std::get_if<Handle<Texture>>(&target)) return **texture;
  // A name means whichever temporary holds it at this moment, so GetTemporary must have run
  // earlier in the same context.
  const auto found = temporaries_.find(std::get<PropertyId>(target));
  if (found == temporaries_.end()) throw StateError("No temporary target " + std::get<PropertyId>(target).name());
  return *found->second;
}

RecordedCommand& RenderContext::Record(CommandKind kind, std::string name) {
  // The handle is empty once its texture is destroyed, as when the present target is a temporary
  // that gets released. The camera's image is then recorded instead.
  const Texture& target = target_ ? *target_ : image_;
  return Frame().commands.emplace_back(RecordedCommand{.kind = kind,
                                                       .buffer = bufferName_,
                                                       .name = std::move(name),
                                                       .target = target.name(),
                                                       .size = {target.width(), target.height()},
                                                       .camera = camera_});
}

void RenderContext::DrawRenderers(const DrawFilter& filter) {
  struct Draw {
    // Compared from left to right: sorting order first, then the material's queue, and distance
    // only between equals in both.
    std::tuple<int32_t, int32_t, float> order;
    Ptr<Renderer> renderer;
    Ptr<Material> material;
    int32_t pass;
    std::string tag;
  };
  std::vector<Draw> draws;
  for (const Ptr<Renderer> renderer : visible_) {
    if (!filter.layers.Contains(renderer->object().layer)) continue;
    const float distance = glm::distance(renderer->transform().position(), camera_.transform().position());
    for (const Handle<Material>& material : renderer->sharedMaterials) {
      if (!material || material->renderQueue() < filter.firstQueue || material->renderQueue() > filter.lastQueue)
        continue;
      // The replacement picks by the material's tags, but the passes then come from the
      // replacement shader, not the material's own.
      if (replacement_.shader && !material->tags.contains(replacement_.tag)) continue;
      const Handle<Shader>& shader = replacement_.shader ? replacement_.shader : material->shader();
      for (int32_t pass = 0; shader && shader->supported && pass < Count(shader->passTags); ++pass) {
        if (!Contains(filter.passTags, shader->passTags[pass])) continue;
        // Negating reverses the order: distances 3 and 8 become -3 and -8, so the farther renderer
        // sorts first.
        const float along = filter.order == DrawOrder::FrontToBack ? distance : -distance;
        draws.push_back({{renderer->sortingOrder, material->renderQueue(), along},
                         renderer,
                         material,
                         pass,
                         shader->passTags[pass]});
      }
    }
  }

  // Being stable, the sort leaves ties in the order of renderer, material and pass in which they
  // were collected.
  std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) { return a.order < b.order; });
  for (const Draw& draw : draws) {
    RecordedCommand& record = Record(CommandKind::DrawRenderer, draw.tag);
    record.renderer = draw.renderer;
    // The override changes only the material that is recorded. Selection, pass index and sorting
    // have already used the renderer's own material.
    record.material = filter.overrideMaterial ? filter.overrideMaterial.ptr() : draw.material;
    record.pass = draw.pass;
  }
}

void CommandBuffer::SetGlobal(PropertyId id, PropertyValue value) {
  commands_.emplace_back([=](RenderContext& context) {
    ShaderGlobals().Set(id, value);
    context.Record(CommandKind::SetGlobal, id.name());
  });
}

void CommandBuffer::SetGlobalTexture(PropertyId id, TargetRef texture) {
  // The closure copies its arguments, since it runs after this call has returned. The texture is
  // resolved only then, so it may name a temporary that an earlier command creates.
  commands_.emplace_back([=](RenderContext& context) {
    ShaderGlobals().SetTexture(id, context.Resolve(texture));
    // Here the record's target is the texture being published, not the one being drawn to.
    context.Record(CommandKind::SetGlobal, id.name()).target = context.Resolve(texture).name();
  });
}

void CommandBuffer::SetKeyword(std::string keyword, bool on) {
  commands_.emplace_back([=](RenderContext& context) {
    ShaderGlobals().SetKeyword(keyword, on);
    context.Record(CommandKind::SetKeyword, keyword).on = on;
  });
}

void CommandBuffer::GetTemporary(PropertyId id, const TemporaryTarget& description) {
  commands_.emplace_back([=](RenderContext& context) {
    Handle<RenderTexture>& texture = context.temporaries_[id];
    // Asking again for a name in use replaces its texture, so the old one must be destroyed before
    // the handle is overwritten.
    if (texture) DestroyImmediate(*texture);
    texture = Create<RenderTexture>(description.size.x, description.size.y, description.depthBits, description.format);
    texture->SetName(id.name());
    texture->filterMode = description.filterMode;
    ShaderGlobals().SetTexture(id, texture);
    context.Record(CommandKind::GetTemporary, id.name()).size = description.size;
  });
}

void CommandBuffer::ReleaseTemporary(PropertyId id) {
  commands_.emplace_back([=](RenderContext& context) {
    const auto entry = context.temporaries_.extract(id);
    // Releasing an unknown name, or a temporary that is already destroyed, does nothing and leaves
    // no record.
    if (!entry || !entry.mapped()) return;
    DestroyImmediate(*entry.mapped());
    context.Record(CommandKind::ReleaseTemporary, id.name());
  });
}

void CommandBuffer::SetTarget(TargetRef target) {
  commands_.emplace_back([=](RenderContext& context) {
    // The target stays for later commands and buffers of this context until another command or
    // ResetTarget changes it.
    context.target_ = context.Resolve(target);
    context.Record(CommandKind::SetTarget);
  });
}

// The view is applied to a point first, so it stands on the right of the product.
void CommandBuffer::SetMatrices(const Mat4& view, const Mat4& projection) {
  commands_.emplace_back(
      [=](RenderContext& context) { context.Record(CommandKind::SetMatrices).matrix = projection * view; });
}

void CommandBuffer::Clear(const Color& color) {
  commands_.emplace_back([=](RenderContext& context) {
    context.target_->Fill(color);
    context.Record(CommandKind::Clear);
  });
}

void CommandBuffer::Copy(TargetRef source, TargetRef destination, Handle<Material> material, int32_t pass) {
  commands_.emplace_back([=](RenderContext& context) {
    context.target_ = context.Resolve(destination);
    // The qualified name is needed because this method hides the free function. That function
    // makes its own record without going through Record, so buffer and camera are filled in here.
    RecordedCommand& record = Engine::Copy(context.Resolve(source), *context.target_, material, pass);
    record.buffer = context.bufferName_;
    record.camera = context.camera_;
  });
}

void CommandBuffer::DrawRenderer(Renderer& renderer, Material& material, int32_t pass) {
  // Handles are captured instead of references, because the renderer or material may be destroyed
  // before the buffer runs.
  commands_.emplace_back([renderer = Handle(renderer), material = Handle(material), pass](RenderContext& context) {
    RecordedCommand& record = context.Record(CommandKind::DrawRenderer);
    record.renderer = renderer;
    record.material = material;
    record.pass = pass;
  });
}

void CommandBuffer::DrawRenderers(DrawFilter filter) {
  commands_.emplace_back([=](RenderContext& context) { context.DrawRenderers(filter); });
}

}  // namespace Brask::Engine

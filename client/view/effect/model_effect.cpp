/*
 * Draws models again with a tinted copy of a buff material. A ModelEffect gathers its parent's
 * skinned meshes when enabled, and its update makes the copy and registers the effect; the render
 * feature then calls DrawRender on each registered model. The list holds plain pointers, so a
 * model has to leave it before it is destroyed, which OnDisable sees to.
 */
#include "client/view/effect/model_effect.h"

#include "platform/animation/particle_system.h"
#include "platform/scene/scene_object.h"

namespace Brask {

using namespace Engine;

namespace {

const PropertyId ModelColorId = "_COLOR";

struct Registry {
  std::vector<ModelSO*> modelSOs;
};

std::vector<ModelSO*>& Registered() { return State<Registry>().modelSOs; }

}  // namespace

void AddtionalEffectFeature::AddModelSOs(ModelSO& model) { Registered().push_back(&model); }

void AddtionalEffectFeature::RemoveModelSOs(ModelSO& model) { Remove(Registered(), &model); }

bool AddtionalEffectFeature::FindModelSOs(const ModelSO& model) { return Contains(Registered(), &model); }

void AddtionalEffectFeature::OnCreate() { Registered().clear(); }

void AddtionalEffectFeature::Record(RenderContext& /*context*/, CommandBuffer& commands) {
  for (ModelSO* model : Registered()) model->DrawRender(commands);
}

void ModelEffect::OnEnable() {
  EffectTarget = transform().parent();
  if (!EffectTarget) return;
  renderers.clear();
  for (const auto renderer : EffectTarget->object().GetComponentsInChildren<SkinnedMeshRenderer>()) {
    const SceneObject& part = renderer->object();
    if (!part.GetComponent<ParticleSystem>() && !part.GetComponent<TrailRenderer>()) renderers.emplace_back(renderer);
  }
}

void ModelEffect::OnUpdate() {
  if (!EffectTarget) EffectTarget = transform().parent();
  if (!EffectTarget) return;

  // Without a buff material the effect leaves the list first, and then frees its copy.
  if (!buffMat) {
    AddtionalEffectFeature::RemoveModelSOs(*this);
    return DropMaterial();
  }
  if (!m_Material) ReCheckMaterial();
  // Once for each renderer, so a model of several meshes settles a frame sooner than one of a single mesh.
  for (size_t i = 0; i < renderers.size(); ++i) Register();
  if (lastcolor != _Color) Tint();
}

void ModelEffect::Register() {
  if (AddtionalEffectFeature::FindModelSOs(*this)) {
    // The first call after enabling only registers. A later one that finds a new buff material
    // rebuilds the copy and registers again, which moves this model to the end of the drawing
    // order.
    if (buffMat.get() == lastBuffMat.get()) return;
    ReCheckMaterial();
    lastBuffMat = buffMat;
    AddtionalEffectFeature::RemoveModelSOs(*this);
  }
  AddtionalEffectFeature::AddModelSOs(*this);
}

void ModelEffect::ReCheckMaterial() {
  DropMaterial();
  if (!buffMat) return;
  m_Material = Handle(Create<Material>(*buffMat));
  Tint();
}

// Needs both materials. A channel of 0.5 in _Color and 0.8 in the buff material gives 0.4; reading
// from buffMat and not from the copy keeps repeated tints from multiplying up.
void ModelEffect::Tint() {
  m_Material->SetVector(ModelColorId, ToVec4(_Color) * buffMat->GetVector(ModelColorId));
  lastcolor = _Color;
}

void ModelEffect::DropMaterial() {
  Destroy(m_Material.get());
  m_Material = nullptr;
}

void ModelEffect::DrawRender(CommandBuffer& commands) {
  if (!m_Material || !buffMat) return;
  for (const Handle<Renderer>& renderer : renderers) {
    if (renderer) commands.DrawRenderer(*renderer, *m_Material, PassNum);
  }
}

}  // namespace Brask

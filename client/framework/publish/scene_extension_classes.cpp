// The operations of SceneExtension appear as methods of the types that they extend.
#include "client/framework/publish/framework_classes.h"
#include "client/framework/scene/scene_extension.h"
#include "client/lua/binder.h"
#include "platform/animation/particle_system.h"
#include "platform/timeline/director.h"

namespace Brask {
namespace {

using namespace Engine;

// A delayed call names a method of the component, or of the Lua table that the component's object is bound to.
std::function<void()> CallByName(const Lua::Value& self, std::string method) {
  // The closure keeps the Lua value and the method's name, not the function itself. The lookup
  // happens when the delay ends, so a method that a script replaces in the meantime is called in
  // its new form.
  return [self, method = std::move(method)] {
    // Where self yields no component by the time the call is due, the call is dropped without an
    // error.
    const auto component = self.As<Handle<Component>>().value_or(nullptr);
    if (!component) return;
    // The component's own method wins over one of the same name in the object's Lua table, which
    // is asked only when self has none.
    const Lua::Value receiver = self.Get(method) ? self : SceneExtension::GetLuaObject(component->object());
    // The error is raised when the delayed call runs, not when a script asks for the delay.
    if (!receiver || !receiver.Get(method)) throw ArgumentError(component->name() + " has no method " + method);
    // The receiver is passed as the first argument, as Lua's colon call does, so the method sees
    // as its self the table or component that it was found on.
    receiver.Get(method).Call(receiver);
  };
}

void ExtendObjects(Lua::Binder& binder) {
  // The delayed calls take self as a raw Lua value because CallByName must look up methods on it.
  // This helper gets the component from the same value for SceneExtension.
  const auto componentOf = [](const Lua::Value& self) { return Required(self.As<Handle<Component>>()); };
  binder.Extend<Object>().Method("IsNull", [](Ptr<Object> object) { return !object; });
  // The same test as a plain function, because Lua cannot call a method on nil. A script that may
  // hold nil passes it here and gets true.
  binder.Statics("SceneExtension").Static("IsNull", [](Ptr<Object> object) { return !object; });
  binder.Extend<SceneObject>()
      .Method("GetLuaObject", &SceneExtension::GetLuaObject)
      .Method("GetAddComponent", &SceneExtension::GetAddComponent)
      .Method("RemoveComponent", &SceneExtension::RemoveComponent)
      .Method("GetRuntimeAnimationDefaultStateName", &SceneExtension::GetRuntimeAnimationDefaultStateName);
  // A component stands in for its object here: GetAddComponent works on self.object(), so the new
  // component lands beside this one.
  binder.Extend<Component>()
      .Method("GetAddComponent",
              [](Component& self, ObjectType type) { return &SceneExtension::GetAddComponent(self.object(), type); })
      .Method("InvokeFrameDelay",
              [componentOf](const Lua::Value& self, std::string method, int32_t frames) {
                SceneExtension::InvokeFrameDelay(*componentOf(self), CallByName(self, std::move(method)), frames);
              })
      .Method("InvokeDelayCoroutine", [componentOf](const Lua::Value& self, std::string method, int32_t frames) {
        // Unlike InvokeFrameDelay, this returns what SceneExtension gives back, so a script can
        // hold on to the coroutine.
        return SceneExtension::InvokeDelayCoroutine(componentOf(self), CallByName(self, std::move(method)), frames);
      });
  // GetLuaObject forwards to the transform's object, so a script gets the same table from either
  // of them.
  binder.Extend<Transform>()
      .Method("GetLuaObject", [](const Transform& self) { return SceneExtension::GetLuaObject(self.object()); })
      .Method("FindChildByName", &SceneExtension::FindChildByName)
      .Method("LookAtXZ", &SceneExtension::LookAtXZ)
      .Method("DOBezierPath", &SceneExtension::DOBezierPath);
  binder.Extend<Scene>()
      .Method("FindObjectsOfType", &SceneExtension::FindObjectsOfType)
      .Method("FindObjectOfType", &SceneExtension::FindObjectOfType);
}

void ExtendPlayers(Lua::Binder& binder) {
  binder.Extend<Animator>()
      .Method("HasParameter", &Animator::HasParameter)
      .Method("GetStateLength", &SceneExtension::GetStateLength)
      .Method("GetEntryClipDuration", &SceneExtension::GetEntryClipDuration);
  binder.Class<ClipPlayer::ClipState>("Engine.ClipState")
      .Field("clip", &ClipPlayer::ClipState::clip)
      .Field("time", &ClipPlayer::ClipState::time);
  binder.Extend<ClipPlayer>()
      .Method("GetAnimationState",
              [](ClipPlayer& player, const std::string& name) {
                // The script receives a copy of the state as it was at the call, so the copy's
                // clip and time do not follow the player afterwards. A name without a state gives
                // an empty optional.
                const auto state = player.FindState(name);
                return state ? std::optional(*state) : std::nullopt;
              })
      .Method("PlayInFixedTime", &SceneExtension::PlayInFixedTime)
      .Method("PlayInNormalizedTime", &SceneExtension::PlayInNormalizedTime)
      .Method("StuckAtFixedTime", &SceneExtension::StuckAtFixedTime);
  binder.Extend<Renderer>()
      .Method("AddMaterial", &SceneExtension::AddMaterial)
      .Method("RemoveMaterialAtIndex", &SceneExtension::RemoveMaterialAtIndex);
  // SetColorNumber is overloaded on the kind of text. The cast picks the form for MeshText, since
  // the bare name of an overloaded function does not tell the template which address is meant.
  // PlainText below does the same.
  binder.Extend<MeshText>()
      .Method("SetFontStyle", [](MeshText& text, int32_t style) { text.fontStyle = style; })
      .Method("SetColorNumber", static_cast<void (*)(MeshText&, int32_t)>(&SceneExtension::SetColorNumber));
  binder.Extend<PlainText>().Method("SetColorNumber",
                                    static_cast<void (*)(PlainText&, int32_t)>(&SceneExtension::SetColorNumber));
  binder.Extend<VideoPlayer>().Method("PlayVideoWithAbsolutePath", &SceneExtension::PlayVideoWithAbsolutePath);
}

// The engine has one kind of playable and of output, with one output port, so each operation has one form.
void ExtendPlayables(Lua::Binder& binder) {
  using Port = std::optional<int32_t>;
  // Shared by DestroyOutput and DestroyEx. A null object is passed over, so a script may destroy
  // something that it no longer holds.
  const auto destroy = [](Ptr<Object> object) {
    if (object) DestroyImmediate(*object);
  };
  // A director without a timeline gives an empty list, so scripts can loop over the result without
  // a check.
  binder.Extend<Director>().Method("GetBindingOutputs", [](const Director& director) {
    return director.timeline ? director.timeline->tracks : std::vector<Handle<Track>>();
  });
  binder.Extend<PlayableGraph>()
      .Method("AddParticleControl",
              [](PlayableGraph& graph, ParticleSystem& system) {
                // The graph takes ownership of the new playable through the unique_ptr, and the
                // script gets only a pointer to it. The particle system is passed by reference and
                // so must exist when this is called.
                return &graph.AddPlayable(std::make_unique<ParticleControl>(system));
              })
      .Method("DestroyOutput", [destroy](PlayableGraph&, Ptr<PlayableOutput> output) { destroy(output); });
  // A null source is allowed in SetSourcePlayableEx and leaves the output without one.
  // IsOutputValidEx tests only whether the pointer is null and asks nothing of the output itself.
  binder.Extend<PlayableOutput>()
      .Method("SetSourcePlayableEx", [](PlayableOutput& output, Ptr<Playable> source) { output.source = source; })
      .Method("GetSourcePlayableEx", [](const PlayableOutput& output) { return output.source; })
      .Method("GetGraph", [](const PlayableOutput& output) { return &output.source->graph(); })
      .Method("IsOutputValidEx", [](Ptr<PlayableOutput> output) { return output != nullptr; });
  binder.Class<ParticleControl>("Engine.ParticleControl").Field("lastTime", &ParticleControl::lastTime);
  // Port is accepted and ignored in AddInputEx and DisconnectAndDestroy. In AddInputEx it stands
  // before the weight, so scripts must still pass something in its place, if only nil. The port of
  // GetInputEx is different: it picks one of the playable's inputs.
  binder.Extend<Playable>()
      .Method("GetInputEx", [](const Playable& playable, int32_t port) { return At(playable.inputs(), port).source; })
      .Method("AddInputEx", [](Playable& playable, Playable& source, Port,
                               float weight) { return playable.AddInput(source, weight); })
      .Method("GetGraphEx", &Playable::graph)
      .Method("GetBehaviour", &Playable::SharedBehaviour<ParticleControl>)
      .Method("IsValidEx", [](Ptr<Playable> playable) { return playable != nullptr; })
      .Method("DestroyEx", destroy)
      .Method("DisconnectAndDestroy",
              [](Ptr<Playable> playable, Port) { SceneExtension::DisconnectAndDestroy(playable); })
      .Method("SetDurationEx", [](Playable& playable, double duration) { playable.duration = duration; })
      .Method("SetTimeEx", [](Playable& playable, double time) { playable.time = time; });
}

}  // namespace

// The three parts differ in what they extend: objects with their components, then players and
// renderers, then the playables of a timeline.
void PublishSceneExtension(Lua::Binder& binder) {
  ExtendObjects(binder);
  ExtendPlayers(binder);
  ExtendPlayables(binder);
}

}  // namespace Brask

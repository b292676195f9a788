/*
 * Publishes the battle line, the follow axes and SimpleFollow to Lua, under the names given as
 * strings. The other followers are not published here.
 */
#include "client/lua/binder.h"
#include "client/view/track/battle_line_renderer.h"
#include "client/view/track/followers.h"
#include "client/view/view_classes.h"

namespace Brask {

void PublishMovement(Lua::Binder& binder) {
  using Line = BattleLineRenderer;
  // The routine reads flowTime and minValue as it runs, so a script's change affects a flow
  // already under way; parabolaStep counts from the next DrawParabola.
  binder.Class<Line, Engine::Component>("BattleLineRenderer")
      .Field("parabolaStep", &Line::parabolaStep)
      .Field("flowTime", &Line::flowTime)
      .Field("minValue", &Line::minValue)
      .Method("SetLineEnable", &Line::SetLineEnable)
      .Method("DrawLine", &Line::DrawLine)
      .Method("DrawParabola", &Line::DrawParabola)
      .Method("SetColor", &Line::SetColor)
      .Method("SetFlowAnimation", &Line::SetFlowAnimation)
      .Method("StopFlowAnimation", &Line::StopFlowAnimation);
  // The values are bits to be combined: X and Z together are 5.
  binder.Enum<int32_t>("Game.FollowAxis",
                       {{"None", FollowAxis::None}, {"X", FollowAxis::X}, {"Y", FollowAxis::Y}, {"Z", FollowAxis::Z}});
  // The cameras stay private: the component finds them itself, and keeps the target's even if a
  // script sets another target.
  binder.Class<SimpleFollow, Engine::Component>("Game.SimpleFollow")
      .Field("target", &SimpleFollow::target)
      .Field("followRotation", &SimpleFollow::followRotation)
      .Field("followAxis", &SimpleFollow::followAxis)
      .Field("followOffset", &SimpleFollow::followOffset)
      .Field("followCamera", &SimpleFollow::followCamera);
}

}  // namespace Brask

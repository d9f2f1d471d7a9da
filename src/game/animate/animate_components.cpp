/*
 * Tells the component registry which piece animations exist and which of their members a template
 * may fill. Each registration ties a text name to a type and its fields to member pointers, so the
 * strings are part of the template format and must change together with the templates. The spline
 * types are registered here too, because MoveAnimate follows a BezierSpline found on its own
 * object.
 */
#include "game/animate/animate_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "engine/tween/tween_json.hpp"
#include "game/animate/custom_rotate_animate.hpp"
#include "game/animate/exploding_animate.hpp"
#include "game/animate/force_mode_json.hpp"
#include "game/animate/force_over_time_animate.hpp"
#include "game/animate/impulse_animate.hpp"
#include "game/animate/linear_move_animate.hpp"
#include "game/animate/move_animate.hpp"
#include "game/animate/rotate_animate.hpp"
#include "game/spline/bezier_curve.hpp"
#include "game/spline/bezier_spline.hpp"

namespace pluxo::Animate {

void RegisterAnimateComponents() {
  KestroSpline::BezierSpline::Register();
  KestroSpline::BezierCurve::Register();
  auto& registry = engine::ComponentRegistry::Instance();
  // IsTrigger is declared in AnimateBehaviour, so &MoveAnimate::IsTrigger is a pointer to a member
  // of that base; bool is therefore spelled out here and in the registrations below.
  registry.Register<MoveAnimate>("MoveAnimate")
      .Field("Duration", &MoveAnimate::Duration)
      .Field("Mode", &MoveAnimate::Mode)
      .Field("LookForward", &MoveAnimate::LookForward)
      .Field<bool>("IsTrigger", &MoveAnimate::IsTrigger)
      .Field("Delay", &MoveAnimate::Delay)
      .Field("IsTest", &MoveAnimate::IsTest);
  registry.Register<RotateAnimate>("RotateAnimate")
      .Field("RotateTime", &RotateAnimate::RotateTime)
      .Field("Clockwise", &RotateAnimate::Clockwise)
      .Field<bool>("IsTrigger", &RotateAnimate::IsTrigger);
  // MoveTime covers the way there and back, and Interval is the pause after it: 2 and 1 make a
  // loop begin a pass every 3 seconds.
  registry.Register<LinearMoveAnimate>("LinearMoveAnimate")
      .Field("MoveTime", &LinearMoveAnimate::MoveTime)
      .Field("Move", &LinearMoveAnimate::Move)
      .Field("Ease", &LinearMoveAnimate::Ease)
      .Field("Delay", &LinearMoveAnimate::Delay)
      .Field("Interval", &LinearMoveAnimate::Interval)
      .Field<bool>("IsTrigger", &LinearMoveAnimate::IsTrigger)
      .Field("IsTest", &LinearMoveAnimate::IsTest)
      .Field("IsLoop", &LinearMoveAnimate::IsLoop);
  // TotalTime has to be set above 0, since its default of 0 is refused when the turn starts.
  registry.Register<CustomRotateAnimate>("CustomRotateAnimate")
      .Field("Curve", &CustomRotateAnimate::Curve)
      .Field("IsLoop", &CustomRotateAnimate::IsLoop)
      .Field<bool>("IsTrigger", &CustomRotateAnimate::IsTrigger)
      .Field("To", &CustomRotateAnimate::To)
      .Field("TotalTime", &CustomRotateAnimate::TotalTime)
      .Field("StartDelay", &CustomRotateAnimate::StartDelay)
      .Field("IntervalTime", &CustomRotateAnimate::IntervalTime);
  // Mode is read by name through force_mode_json.hpp. Direction may have any length, as OnGenerate
  // normalizes it: (0, 3, 4) becomes (0, 0.6, 0.8), and Force alone sets the strength.
  registry.Register<ImpulseAnimate>("ImpulseAnimate")
      .Field("Force", &ImpulseAnimate::Force)
      .Field("Direction", &ImpulseAnimate::Direction)
      .Field<bool>("IsTrigger", &ImpulseAnimate::IsTrigger)
      .Field("Delay", &ImpulseAnimate::Delay)
      .Field("Mode", &ImpulseAnimate::Mode);
  registry.Register<ForceOverTimeAnimate>("ForceOverTimeAnimate")
      .Field("Force", &ForceOverTimeAnimate::Force)
      .Field("Direction", &ForceOverTimeAnimate::Direction)
      .Field<bool>("IsTrigger", &ForceOverTimeAnimate::IsTrigger)
      .Field("TotalTime", &ForceOverTimeAnimate::TotalTime)
      .Field("Delay", &ForceOverTimeAnimate::Delay);
  // The constructor turns IsTrigger on, unlike in the base class, so a collapse that should start
  // on generation needs false here.
  registry.Register<ExplodingAnimate>("ExplodingAnimate").Field<bool>("IsTrigger", &ExplodingAnimate::IsTrigger);
}

}  // namespace pluxo::Animate

/*
 * Checks the curve maths from the bare cubic and quadratic formulas up to splines and curves that
 * sit on scene objects. A followable spline has 3n + 1 points for n curves, since neighbouring
 * curves share a joint, and n + 1 modes, one for each joint. Tests fill the points directly,
 * through Reset or from a JSON template, then edit through the setters and read the neighbouring
 * points back, because one edit can move several. Bad counts, indices and parameters are expected
 * to give finite answers, with a log entry for the counts and indices.
 */
#include "game/spline/bezier_spline.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/json_values.hpp"
#include "engine/assets/object_template.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/spline/bezier.hpp"
#include "game/spline/bezier_curve.hpp"
#include "scene_fixture.hpp"

namespace {

using engine::Vector3;
using pluxo::KestroSpline::Bezier;
using pluxo::KestroSpline::BezierControlPointMode;
using pluxo::KestroSpline::BezierCurve;
using pluxo::KestroSpline::BezierSpline;
using testing_support::LogCapture;

// Compares each axis by itself within 1e-5, so a failure names the axis as well as the case in
// what.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class BezierSplineTest : public testing_support::SceneTest {
 protected:
  // Assigns the fields directly, so no setter moves a neighbouring point. The points must be in
  // place before CurveCount is read: seven points make two curves and so three Free modes. Tests
  // that pass no points call Reset next.
  BezierSpline& Spline(std::vector<Vector3> points, std::vector<BezierControlPointMode> modes = {}) {
    auto& object = scene.CreateObject("Path");
    auto& spline = object.AddComponent<BezierSpline>();
    spline.points = std::move(points);
    spline.modes = modes.empty() ? std::vector<BezierControlPointMode>(static_cast<size_t>(spline.CurveCount() + 1),
                                                                       BezierControlPointMode::Free)
                                 : std::move(modes);
    return spline;
  }
  // Two straight curves: (0,0,0) to (3,0,0), then on to (3,0,3).
  BezierSpline& TwoCurves() {
    return Spline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 0, 1}, {3, 0, 2}, {3, 0, 3}});
  }
};

TEST(Bezier, CubicAndQuadraticFormsMatchTheirEndsAndMiddles) {
  const Vector3 p0{0, 0, 0}, p1{0, 1, 0}, p2{1, 1, 0}, p3{1, 0, 0};
  ExpectNear(Bezier::GetPoint(p0, p1, p2, p3, 0), p0, "cubic start");
  ExpectNear(Bezier::GetPoint(p0, p1, p2, p3, 1), p3, "cubic end");
  // The weights at one half are 1/8, 3/8, 3/8 and 1/8, so x = 3/8 + 1/8 = 0.5 and y = 3/8 + 3/8 =
  // 0.75.
  ExpectNear(Bezier::GetPoint(p0, p1, p2, p3, 0.5f), {0.5f, 0.75f, 0}, "cubic middle");
  ExpectNear(Bezier::GetFirstDerivative(p0, p1, p2, p3, 0), {0, 3, 0}, "cubic start tangent = 3 (p1 - p0)");
  // Three times the edges weighted 1/4, 1/2 and 1/4: the upward and downward edges cancel, leaving
  // 3 * 1/2 = 1.5 along x.
  ExpectNear(Bezier::GetFirstDerivative(p0, p1, p2, p3, 0.5f), {1.5f, 0, 0}, "cubic middle tangent");
  ExpectNear(Bezier::GetPoint(p0, p1, p2, 0.5f), {0.25f, 0.75f, 0}, "quadratic middle");
  ExpectNear(Bezier::GetFirstDerivative(p0, p1, p2, 1), {2, 0, 0}, "quadratic end tangent = 2 (p2 - p1)");
  ExpectNear(Bezier::GetPoint(p0, p1, p2, p3, -3), p0, "t below 0 is clamped");
  ExpectNear(Bezier::GetPoint(p0, p1, p2, p3, 7), p3, "t above 1 is clamped");
  // NaN compares false with both limits, so the two clamping cases above do not cover it.
  EXPECT_TRUE(Finite(Bezier::GetPoint(p0, p1, p2, p3, std::nanf("")))) << "a NaN parameter gives no NaN";
}

TEST_F(BezierSplineTest, TheSplineParameterGivesEveryCurveAnEqualShare) {
  BezierSpline& spline = TwoCurves();
  struct Case {
    float t;
    Vector3 point;
    Vector3 direction;
  };
  // With two curves, t = 0.25 is halfway along the first, at x = 1.5. At t = 0.5 the second curve
  // has already begun, so the direction at the corner is +z, not +x. Values outside 0 to 1 must
  // stay on the end points and keep a direction there.
  for (const Case& c :
       {Case{0.5f, {3, 0, 0}, {0, 0, 1}}, Case{0.25f, {1.5f, 0, 0}, {1, 0, 0}}, Case{1, {3, 0, 3}, {0, 0, 1}},
        Case{1.5f, {3, 0, 3}, {0, 0, 1}}, Case{-0.5f, {0, 0, 0}, {1, 0, 0}}}) {
    const std::string what = "t = " + std::to_string(c.t);
    ExpectNear(spline.GetPoint(c.t), c.point, what);
    ExpectNear(spline.GetDirection(c.t), c.direction, what);
  }
}

TEST_F(BezierSplineTest, TheResetSplineRunsAlongXAndFollowsItsTransform) {
  BezierSpline& spline = Spline({});
  spline.Reset();
  ExpectNear(spline.GetPoint(0.5f), {0.9f, 0, 0}, "untransformed point");
  ExpectNear(spline.GetDirection(0.5f), {1, 0, 0}, "untransformed direction");

  engine::Transform& t = spline.transform();
  t.SetPosition({1, 2, 3});
  t.SetRotation(engine::Quaternion::Euler(0, 90, 0));
  t.SetLocalScale({2, 2, 2});
  // A quarter turn about y takes +x to -z. The local 0.9 is doubled to 1.8 and the position added
  // last, so z = 3 - 1.8 = 1.2.
  ExpectNear(spline.GetPoint(0.5f), {1, 2, 3 - 1.8f}, "moved, turned a quarter about y and doubled");
  ExpectNear(spline.GetDirection(0.5f), {0, 0, -1}, "the direction turns but ignores translation");
  // The local velocity at the middle is 1.8 along x; doubled and turned it becomes -3.6 along z.
  // GetDirection stays at unit length under the same scale.
  ExpectNear(spline.GetVelocity(0.5f), {0, 0, -3.6f}, "the velocity is scaled too");
}

TEST_F(BezierSplineTest, SplinesThatCannotBeFollowedAreLoggedOnceAndAnswerWithoutNaN) {
  struct Case {
    size_t points;
    bool usable;
  };
  // Only 4 and 7 fit 3n + 1 with at least one curve; 5 and 6 leave points over, and 0 and 3 are
  // too few.
  for (const Case& c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{5, false}, Case{6, false}, Case{7, true}}) {
    SCOPED_TRACE(std::to_string(c.points) + " points");
    std::vector<Vector3> points;
    for (size_t i = 0; i < c.points; ++i) points.push_back({static_cast<float>(i), 0, 0});
    // The template names the component by its type string, so the type is registered before
    // anything is instantiated from it.
    BezierSpline::Register();
    const engine::ObjectTemplate path(
        "Test/Path",
        nlohmann::json{{"name", "Path"}, {"components", {{{"type", "BezierSpline"}, {"points", points}}}}});
    LogCapture log;
    auto* spline = engine::AssetDatabase::Instance().Instantiate(path);
    ASSERT_NE(spline, nullptr);
    auto& component = *spline->GetComponent<BezierSpline>();
    EXPECT_EQ(component.IsUsable(), c.usable);
    // Counted before the evaluations below, so it covers loading alone. The JSON gives no modes,
    // which is why a usable spline logs too; loading then fills them in, two for four points and
    // three for seven.
    EXPECT_EQ(log.Count("[BezierSpline]"), 1u) << "a bad count, or for a usable spline the missing modes";
    for (float t : {-1.0f, 0.0f, 0.4f, 1.0f, 2.0f, std::nanf("")}) {
      EXPECT_TRUE(Finite(component.GetPoint(t)));
      EXPECT_TRUE(Finite(component.GetDirection(t)));
    }
    if (c.usable) {
      EXPECT_EQ(component.modes.size(), static_cast<size_t>(component.CurveCount() + 1));
    } else {
      EXPECT_EQ(component.GetVelocity(0.5f), Vector3()) << "nothing to follow";
    }
  }
}

TEST_F(BezierSplineTest, EditedPointsStayOnTheGroundUnlessYIsAllowed) {
  for (bool allowed : {false, true}) {
    BezierSpline& spline = Spline({});
    spline.Reset();
    spline.IsYAllowed = allowed;
    // The flag is set before the edit because the edit itself drops y: 2 becomes 0 unless y is
    // allowed.
    spline.SetControlPoint(1, {1, 2, 3});
    EXPECT_EQ(spline.GetControlPoint(1), (Vector3{1, allowed ? 2.0f : 0.0f, 3})) << allowed;
  }
}

TEST_F(BezierSplineTest, MovingAJointCarriesItsTangentPoints) {
  BezierSpline& spline = TwoCurves();
  // The joint moves by (0, 0, 0.5) and both neighbours get the same offset, which keeps the
  // tangents' shape. Point 1 belongs to the first joint and must not follow.
  spline.SetControlPoint(3, {3, 0, 0.5f});
  ExpectNear(spline.points[2], {2, 0, 0.5f}, "the point before the joint");
  ExpectNear(spline.points[4], {3, 0, 1.5f}, "the point after the joint");
  ExpectNear(spline.points[1], {1, 0, 0}, "points of no joint stay");
  spline.SetControlPoint(0, {0, 0, 1});
  ExpectNear(spline.points[1], {1, 0, 1}, "the first joint has only a point after it");
}

TEST_F(BezierSplineTest, JointModesAreEnforcedOnEdits) {
  struct Case {
    BezierControlPointMode mode;
    Vector3 expectedAfterJoint;
  };
  // The joint is point 3 at (3,0,0); point 2 is moved to (2,0,-1), so the tangent into the joint is (1,0,1).
  for (const Case& c :
       {Case{BezierControlPointMode::Free, {3, 0, 1}}, Case{BezierControlPointMode::Mirrored, {4, 0, 1}},
        Case{BezierControlPointMode::Aligned, {3 + std::sqrt(0.5f), 0, std::sqrt(0.5f)}}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    BezierSpline& spline = TwoCurves();
    spline.SetControlPointMode(3, c.mode);
    spline.SetControlPoint(2, {2, 0, -1});
    ExpectNear(spline.points[4], c.expectedAfterJoint, "the point after the joint");
    ExpectNear(spline.points[2], {2, 0, -1}, "the moved point itself");
    // Points 2, 3 and 4 share the joint's mode, so what was set through 3 is read back through 4.
    EXPECT_EQ(spline.GetControlPointMode(4), c.mode);
  }
}

TEST_F(BezierSplineTest, ALoopJoinsItsEndsAndSharesTheirMode) {
  BezierSpline& spline = TwoCurves();
  spline.SetControlPointMode(0, BezierControlPointMode::Mirrored);
  // Closing the loop makes points 0 and 6 one joint, so the last mode takes the first one's value.
  // The mode is set beforehand to show that it is the first that wins.
  spline.SetLoop(true);
  EXPECT_TRUE(spline.Loop());
  EXPECT_EQ(spline.modes.back(), BezierControlPointMode::Mirrored);
  spline.SetControlPoint(0, {0, 0, 1});
  ExpectNear(spline.points[6], {0, 0, 1}, "the last point is the first");
  // Point 5 starts at (3, 0, 2) and shifts by the joint's (0, 0, 1). Mirroring then puts point 1
  // opposite it, at (-3, 0, -1).
  ExpectNear(spline.points[5], {3, 0, 3}, "the point before the wrap-around moves with the first joint");
  const Vector3 m = spline.points[0];
  ExpectNear(spline.points[5] - m, m - spline.points[1], "the wrap-around joint is mirrored");
}

TEST_F(BezierSplineTest, AddCurveExtendsAlongXWithTheLastJointsMode) {
  BezierSpline& spline = Spline({});
  spline.Reset();
  spline.SetControlPointMode(3, BezierControlPointMode::Aligned);
  spline.AddCurve();
  ASSERT_EQ(spline.ControlPointCount(), 7);
  EXPECT_EQ(spline.CurveCount(), 2);
  // The reset curve ends at x = 1.8, and three more points one unit apart end at 4.8. The new
  // joint copies the Aligned mode of the old last one.
  ExpectNear(spline.points[6], {4.8f, 0, 0}, "three points, one unit apart");
  EXPECT_EQ(spline.modes.size(), 3u);
  EXPECT_EQ(spline.modes[2], BezierControlPointMode::Aligned);
}

TEST_F(BezierSplineTest, AnIndexOutsideThePointsIsLoggedAndChangesNothing) {
  BezierSpline& spline = TwoCurves();
  const auto before = spline.points;
  LogCapture log;
  // Index 7 is the first past the end of seven points. The three setters and the getter below each
  // log once, making four, and the getter answers with a zero vector.
  spline.SetControlPoint(7, {1, 1, 1});
  spline.SetControlPoint(-1, {1, 1, 1});
  spline.SetControlPointMode(9, BezierControlPointMode::Mirrored);
  EXPECT_EQ(spline.GetControlPoint(12), Vector3());
  EXPECT_EQ(spline.points, before);
  EXPECT_EQ(log.Count("[BezierSpline]"), 4u);
}

TEST_F(BezierSplineTest, ASingleCurveEvaluatesItsFourPoints) {
  auto& curve = scene.CreateObject("Curve").AddComponent<BezierCurve>();
  curve.Reset();
  ExpectNear(curve.GetPoint(0.5f), {0, 0, 0.9f}, "reset curve runs along z");
  ExpectNear(curve.GetDirection(0.5f), {0, 0, 1}, "and faces along it");
  // A curve needs all four points. With three it falls back to its object's position and a zero
  // direction.
  curve.points.pop_back();
  EXPECT_EQ(curve.GetPoint(0.5f), curve.transform().position()) << "three points are no curve";
  EXPECT_EQ(curve.GetDirection(0.5f), Vector3());
}

}  // namespace

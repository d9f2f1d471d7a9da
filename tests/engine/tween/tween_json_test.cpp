/*
 * Checks the JSON conversions of the tween types: enums by name, curves as arrays of key objects,
 * and bad input reported by exceptions.
 */
#include "engine/tween/tween_json.hpp"

#include <gtest/gtest.h>

using namespace engine;
using nlohmann::json;

namespace {

TEST(TweenJson, EaseAndLoopTypeByName) {
  EXPECT_EQ(json::parse(R"("InOutSine")").get<Ease>(), Ease::InOutSine);
  EXPECT_EQ(json(Ease::OutBack), json("OutBack"));
  EXPECT_EQ(json::parse(R"("Yoyo")").get<LoopType>(), LoopType::Yoyo);
  EXPECT_EQ(json(LoopType::Incremental), json("Incremental"));
}

TEST(TweenJson, CurveRoundTrips) {
  // Each key lists time, value, incoming and outgoing tangent, so the tangents set here are the 2
  // leaving the first key and the 0.5 entering the second.
  AnimationCurve curve({{0, 0, 0, 2}, {1, 1, 0.5f, 0}});
  AnimationCurve back = json(curve).get<AnimationCurve>();
  ASSERT_EQ(back.keys().size(), 2u);
  EXPECT_FLOAT_EQ(back.keys()[0].outTangent, 2);
  EXPECT_FLOAT_EQ(back.keys()[1].inTangent, 0.5f);
  EXPECT_FLOAT_EQ(back.Evaluate(0.3f), curve.Evaluate(0.3f));
  // Tangents may be left out.
  AnimationCurve flat = json::parse(R"([{"time": 0, "value": 2}, {"time": 1, "value": 2}])").get<AnimationCurve>();
  EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 2);
}

TEST(TweenJson, BadInputThrowsForTheFieldReader) {
  const char* bad[] = {
      R"("Wobbly")",
      R"(3)",
  };
  // Type errors from the library and errors from these conversions must share the base
  // json::exception, so that one catch covers both.
  for (const char* text : bad) EXPECT_THROW(json::parse(text).get<Ease>(), json::exception) << text;
  EXPECT_THROW(json::parse(R"("Pingpong")").get<LoopType>(), json::exception);
  const char* badCurves[] = {
      R"({"time": 0})",
      R"([3])",
      R"([{"value": 1}])",
      R"([{"time": "soon", "value": 1}])",
  };
  for (const char* text : badCurves) EXPECT_THROW(json::parse(text).get<AnimationCurve>(), json::exception) << text;
}

}  // namespace

// The computer car's steering states and the probes they read.
#include "game/level/LevelRuntime.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/CarHost.h"
#include "platform/core/Log.h"
#include "support/CarTestAccess.h"
#include "unit/vehicles_wheels/WheelsFixture.h"

namespace wheelstest {
namespace {

using game::CarAI;
using game::CarState;

constexpr float kNo = CarAI::kNoHit;

// One call of StepStates: the steering values and probes that go in, and the state, target and
// side flags that must come out.
struct StateCase {
  const char* name;
  CarState state;
  // `x` is where the car is and `targetX` where it steers to. Normal eases the target to `x` by
  // the hold time: from 2 towards 0 at 0.4 gives 1.2. Turning starts from `x` instead: 1 - 0.25 *
  // 5 = -0.25 for a swerve to the left, whatever the old target was.
  float hold, targetX, x;
  // Filled by position, so the order matters: the host on the left and right, the way ahead, the
  // room to turn left and right, then cars beside. kNo means that the probe met nothing, which
  // counts as free space.
  CarAI::Probes probes;
  bool turnLeft, approachLeft;  // flags before the step
  CarState expected;
  float expectedTargetX;
  bool expectedTurnLeft, expectedApproachLeft;
};

// Approach distance 4, approach speed 2, radar 20; dt 0.02.
const StateCase kCases[] = {
    {"normal holds its line over time",
     CarState::Normal,
     0.4f,
     2,
     0,
     {2, kNo, kNo, kNo, kNo, kNo, kNo},
     false,
     false,
     CarState::Normal,
     1.2f,
     false,
     false},
    {"the host on the left for over 0.5 s: ram left",
     CarState::Normal,
     0.6f,
     0,
     0,
     {2, kNo, kNo, kNo, kNo, kNo, kNo},
     false,
     false,
     CarState::Approaching,
     0,
     false,
     true},
    {"the host on the right: ram right",
     CarState::Normal,
     0.6f,
     0,
     0,
     {kNo, 3, kNo, kNo, kNo, kNo, kNo},
     false,
     true,
     CarState::Approaching,
     0,
     false,
     false},
    {"something ahead, more room left: swerve left",
     CarState::Normal,
     0.2f,
     0,
     0,
     {kNo, kNo, 10, 4, 2, kNo, kNo},
     false,
     false,
     CarState::Turning,
     0,
     true,
     false},
    {"something ahead, more room right",
     CarState::Normal,
     0.2f,
     0,
     0,
     {kNo, kNo, 10, 2, 4, kNo, kNo},
     true,
     false,
     CarState::Turning,
     0,
     false,
     false},
    {"something ahead but no room",
     CarState::Normal,
     0.2f,
     0,
     0,
     {kNo, kNo, 10, 0.5f, 0.8f, kNo, kNo},
     false,
     false,
     CarState::Normal,
     0,
     false,
     false},
    {"something ahead but a car beside",
     CarState::Normal,
     0.2f,
     0,
     0,
     {kNo, kNo, 10, 4, 4, 5, kNo},
     false,
     false,
     CarState::Normal,
     0,
     false,
     false},
    {"clear way near the right edge: align left",
     CarState::Normal,
     0,
     4,
     4,
     {kNo, kNo, kNo, 3, kNo, kNo, kNo},
     false,
     false,
     CarState::Aligning,
     4,
     true,
     false},
    {"near the left edge: align right",
     CarState::Normal,
     0,
     -4,
     -4,
     {kNo, kNo, kNo, kNo, 3, kNo, kNo},
     true,
     false,
     CarState::Aligning,
     -4,
     false,
     false},
    {"near the edge but no room to come back",
     CarState::Normal,
     0,
     4,
     4,
     {kNo, kNo, kNo, 1.2f, kNo, kNo, kNo},
     false,
     false,
     CarState::Normal,
     4,
     true,
     false},
    {"ramming left eases the target towards -x",
     CarState::Approaching,
     0.25f,
     0,
     0,
     {2, kNo, kNo, kNo, kNo, kNo, kNo},
     false,
     true,
     CarState::Approaching,
     -0.08f,
     false,
     true},
    {"ramming right",
     CarState::Approaching,
     0.25f,
     0,
     0,
     {kNo, 2, kNo, kNo, kNo, kNo, kNo},
     false,
     false,
     CarState::Approaching,
     0.08f,
     false,
     false},
    {"the host moved away: back to normal",
     CarState::Approaching,
     0.25f,
     0,
     0,
     {5, kNo, kNo, kNo, kNo, kNo, kNo},
     false,
     true,
     CarState::Normal,
     0,
     false,
     true},
    {"touching the host: back to normal",
     CarState::Approaching,
     0.25f,
     0,
     0,
     {0.5f, kNo, kNo, kNo, kNo, kNo, kNo},
     false,
     true,
     CarState::Normal,
     0,
     false,
     true},
    {"aligning eases towards x = 3",
     CarState::Aligning,
     0.3f,
     4,
     4,
     {kNo, kNo, kNo, 3, kNo, kNo, kNo},
     true,
     false,
     CarState::Aligning,
     3.9f,
     true,
     false},
    {"aligning with no room left ends",
     CarState::Aligning,
     0.3f,
     4,
     4,
     {kNo, kNo, kNo, 0.5f, kNo, kNo, kNo},
     true,
     false,
     CarState::Normal,
     3.9f,
     true,
     false},
    {"aligned inside |x| 3",
     CarState::Aligning,
     0.3f,
     2.5f,
     2.5f,
     {kNo, kNo, kNo, 3, kNo, kNo, kNo},
     true,
     false,
     CarState::Normal,
     2.5f,
     true,
     false},
    {"aligning gives way to something ahead",
     CarState::Aligning,
     0.3f,
     4,
     4,
     {kNo, kNo, 8, 3, kNo, kNo, kNo},
     true,
     false,
     CarState::Normal,
     4,
     true,
     false},
    {"swerving left",
     CarState::Turning,
     0.25f,
     0,
     1,
     {kNo, kNo, 10, 4, kNo, kNo, kNo},
     true,
     false,
     CarState::Turning,
     1 - 1.25f,
     true,
     false},
    {"swerving right, obstacle close",
     CarState::Turning,
     1,
     0,
     1,
     {kNo, kNo, 19.9f, kNo, 4, kNo, kNo},
     false,
     false,
     CarState::Turning,
     1 + 0.3f / 20 * 5,
     false,
     false},
    {"swerving into a wall ends",
     CarState::Turning,
     0.25f,
     0,
     1,
     {kNo, kNo, 10, 0.5f, kNo, kNo, kNo},
     true,
     false,
     CarState::Normal,
     0,
     true,
     false},
    {"passed the obstacle",
     CarState::Turning,
     0.25f,
     0,
     1,
     {kNo, kNo, kNo, 4, kNo, kNo, kNo},
     true,
     false,
     CarState::Normal,
     0,
     true,
     false},
};

// This test has no fixture, so it resets the engine itself before and after. The car is never
// initialised or stepped by physics; StepStates works from its arguments, the config row and the
// two side flags.
TEST(AiStates, OneFrameOfEachState) {
  engine::Engine::Reset();
  game::CarAIBean row;
  row.m_approachDistance = 4;
  row.m_approachSpeed = 2;
  row.m_radarCastDistance = 20;
  auto* ai = engine::GameObject::Create("ai")->AddComponent<CarAI>();
  ai->aiCfg = &row;
  for (const StateCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // One car serves all the cases, so the flags left by the previous case must be overwritten.
    // Several rows start with the opposite of the expected flag, which shows that the step really
    // writes it.
    ai->isTurnLeft = c.turnLeft;
    ai->isApproachLeft = c.approachLeft;
    CarAI::Steering s{c.state, c.hold, c.targetX};
    ai->StepStates(s, c.probes, c.x, 0.02f);
    EXPECT_EQ(s.state, c.expected);
    EXPECT_NEAR(s.targetX, c.expectedTargetX, 1e-4f);
    // StepStates does not add dt to the hold time: without a change of state the value comes back
    // as it went in, so counting it up is left to the caller.
    EXPECT_FLOAT_EQ(s.stateHoldTime, s.state == c.state ? c.hold : 0.0f) << "a change restarts the hold time";
    // The flag can change without a change of state. Near the right edge with only 1.2 of room the
    // car stays Normal, yet isTurnLeft becomes true, so the flag means something only together
    // with Turning or Aligning.
    EXPECT_EQ(ai->isTurnLeft, c.expectedTurnLeft);
    EXPECT_EQ(ai->isApproachLeft, c.expectedApproachLeft);
  }
  engine::Engine::Reset();
}

class ProbeTest : public WheelsTest {
 protected:
  // A plain car body on layer CarBody, centred at `pos`.
  static engine::GameObject* Body(engine::Vector3 pos) {
    return Box("body", pos, {1.8f, 1.2f, 4}, game::Layers::CarBody);
  }
};

// Distances run from the car's centre at x = 0 to the near face of the other body. The host at -3
// is 1.8 wide, so 3 - 0.9 = 2.1; the car at 4 gives 4 - 0.9 = 3.1; the crates at z = 10 are 1
// deep, so 10 - 0.5 = 9.5.
TEST_F(ProbeTest, ProbesMeasureTheRoomAroundTheCar) {
  engine::Physics::SetGravity({0, 0, 0});
  game::CarAIBean row;
  row.m_radarCastDistance = 20;
  // The unknown name must be logged without spoiling the known one: the forward probe below still
  // finds the crates on Obstacle.
  row.m_hideLayer = {"Obstacle", "NoSuchLayer"};
  // The player's car on the left, another car on the right, a wall of crates ahead, a far one beyond.
  engine::GameObject* hostBody = Body({-3, 1, 0});
  // This component is what makes a plain body the player's car. The body on the right has none, so
  // the approach probe passes over it while the boundary and turn probes still measure it.
  hostBody->AddComponent<game::CarHost>();
  Body({4, 1, 0});
  Box("crates", {0, 1, 10}, {2, 2, 1}, game::Layers::Obstacle);

  CarAI* ai = MakeCar<CarAI>({0, 0.4f, 0});
  ai->aiCfg = &row;
  // The probe node and its half sizes are set by hand, because this test calls InitMasks alone.
  game::CarTestAccess::boxCastSizeTrans(*ai) = ai->transform()->Find("trunk")->Find("boxCastSize");
  game::CarTestAccess::boxCastSize(*ai) = {0.9f, 0.5f, 2};
  // The capture has to exist before InitMasks, which writes the message.
  engine::LogCapture cap;
  ai->InitMasks();
  EXPECT_TRUE(cap.Contains("NoSuchLayer"));

  const CarAI::Probes p = ai->ReadProbes();
  EXPECT_NEAR(p.leftApproach, 2.1f, 0.05f);
  EXPECT_EQ(p.rightApproach, CarAI::kNoHit) << "only the player's car counts for ramming";
  EXPECT_NEAR(p.leftCarBoundary, 2.1f, 0.05f);
  EXPECT_NEAR(p.rightCarBoundary, 3.1f, 0.05f);
  EXPECT_NEAR(p.leftTurn, 2.1f, 0.05f);
  EXPECT_NEAR(p.rightTurn, 3.1f, 0.05f);
  EXPECT_NEAR(p.forward, 9.5f, 0.05f);

  // Out of radar reach.
  ai->transform()->SetPosition({0, 0.4f, -40});
  const CarAI::Probes far = ai->ReadProbes();
  EXPECT_EQ(far.forward, CarAI::kNoHit);
  EXPECT_EQ(far.leftApproach, CarAI::kNoHit);
  EXPECT_EQ(far.rightTurn, CarAI::kNoHit);
}

// ReadProbes may leave out the approach casts when the host is too far off in z, and this must
// never change the result. Each position is therefore compared with the plain cast.
TEST_F(ProbeTest, ApproachProbesSkippedOnlyWhenThePlayersCarIsOutOfReach) {
  engine::Physics::SetGravity({0, 0, 0});
  game::CarAIBean row;
  row.m_radarCastDistance = 20;
  auto* runtime = engine::GameObject::Create("LevelRoot")->AddComponent<game::LevelRuntime>();
  // The player's car on the left, 4 long; the approach box reaches 10 in z either way.
  engine::GameObject* hostBody = Body({-3, 1, 0});
  // The runtime has to know the host, since its position decides whether the casts can be skipped.
  runtime->host = hostBody->AddComponent<game::CarHost>();
  CarAI* ai = MakeCar<CarAI>({0, 0.4f, 0});
  ai->aiCfg = &row;
  game::CarTestAccess::boxCastSizeTrans(*ai) = ai->transform()->Find("trunk")->Find("boxCastSize");
  game::CarTestAccess::boxCastSize(*ai) = {0.9f, 0.5f, 2};
  ai->InitMasks();
  struct Case {
    const char* name;
    float hostZ;
    bool seen;
  };
  // With a half length of 2, a host at 11.9 has its near end at 9.9, just inside the reach of 10,
  // so judging by its centre alone would miss it. The last case brings it back after two far ones
  // to show that a skip does not stick.
  const Case cases[] = {
      {"level", 0, true},         {"its nose just inside the box", 11.9f, true},
      {"far ahead", 30, false},   {"its tail just inside, behind", -11.9f, true},
      {"far behind", -30, false}, {"back beside it", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hostBody->transform()->SetPosition({-3, 1, c.hostZ});
    const CarAI::Probes p = ai->ReadProbes();
    // Reading again without any change gives the same; the single cast is the reference.
    const CarAI::Probes again = ai->ReadProbes();
    // The plain cast comes after both readings, so it cannot have prepared anything for them. The
    // values are compared exactly because both ways must give the same number.
    const float cast = ai->leftApproachDistance();
    EXPECT_EQ(p.leftApproach, cast);
    EXPECT_EQ(again.leftApproach, cast);
    EXPECT_EQ(p.leftApproach != CarAI::kNoHit, c.seen);
    EXPECT_EQ(p.rightApproach, CarAI::kNoHit);
  }
}

}  // namespace
}  // namespace wheelstest

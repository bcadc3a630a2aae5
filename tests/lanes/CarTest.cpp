/*
 * Drives road traffic frame by frame, at 60 frames to the second, and checks how cars spawn, honk,
 * retire and go back to their pools. Road tests lay a "CarLine" through the round, whose CarBorn
 * sends cars as children of the lane, and read them back with Cars. Single-car tests take one from
 * the pool with LoneCar and start it themselves with Born. They all lean on SetUp, which sets the
 * tier, brings the cat to life and parks it where it neither recycles a lane nor meets a car.
 */
#include <gtest/gtest.h>

#include "cat/ColliderInfoSender.h"
#include "lanes/Car.h"
#include "lanes/CarBorn.h"
#include "run/RunFixture.h"

namespace lc::test {
namespace {

class CarTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    round->FreshDifficultInfo();
    cat->Born();
    MoveCatTo(-30);  // off the road, short of the recycling distance
  }
  // Built afresh from the lane's children at each call, so a copy taken earlier still names cars
  // that have since been recycled.
  static std::vector<Car*> Cars(const LineBase& lane) {
    std::vector<Car*> cars;
    lane.gameObject().GetComponentsInChildren<Car>(cars);
    return cars;
  }
  /// A car of `name` under its own object, driving +X from x = -20 on the z = 1.5 line.
  Car& LoneCar(const std::string& name) {
    // The car is placed but not started: the caller picks its speed and life with Born.
    GameObject* o = res->GetObjByName(name, nullptr);
    Car* car = o->GetComponent<Car>();
    o->transform().SetPosition({-20, 0.1f, 1.5f});
    o->transform().SetForward({1, 0, 0});
    return *car;
  }
};

TEST_F(CarTest, AnActivatedRoadHasOneMovingCarFiftyMetresToOneSide) {
  int left = 0, right = 0;
  // Twelve roads are enough to see both sides: with even odds, one side would be missing about
  // once in 2048 runs.
  for (int i = 0; i < 12; ++i) {
    auto* road = dynamic_cast<CarBorn*>(round->CreateLine("CarLine", false));
    ASSERT_NE(road, nullptr);
    float z = road->transform().position().z;
    std::vector<Car*> cars = Cars(*road);
    ASSERT_EQ(cars.size(), 1u);
    glm::vec3 p = cars[0]->transform().position();
    // A car that starts at x = +50 drives towards -X, and the other way round. At speed 12 it
    // covers 0.2 m a frame, so it is first seen at 49.8; the top speed of 18 gives 0.3 m, well
    // inside the tolerance of 1.
    float side = road->LeftOrRight ? 1.0f : -1.0f;
    EXPECT_NEAR(p.x, 50 * side, 1);  // its first step is taken at once
    EXPECT_FLOAT_EQ(p.y, 0.1f);
    EXPECT_FLOAT_EQ(p.z, z + 1.5f);
    EXPECT_NEAR(cars[0]->transform().forward().x, -side, 1e-5);
    EXPECT_GE(road->speed, 8);
    EXPECT_LE(road->speed, 18);
    (road->LeftOrRight ? left : right)++;
    Frame();
    EXPECT_NEAR(cars[0]->transform().position().x, p.x - side * road->speed / 60, 1e-3);
  }
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
}

TEST_F(CarTest, CarsOfOneActivationShareDirectionAndSpeedThroughATierChange) {
  auto* road = dynamic_cast<CarBorn*>(round->CreateLine("CarLine", false));
  Frames(60 * 7);  // Easy intervals are 4.5 to 6 s: a second car has come
  round->playScore = 3000;
  round->FreshDifficultInfo();
  Frames(60 * 6);  // the interval drawn now is of the new tier
  std::vector<Car*> cars = Cars(*road);
  ASSERT_GE(cars.size(), 3u);
  // The first car was sent before the tier changed, so a direction or speed drawn again for later
  // cars would show up as a mismatch here.
  for (Car* car : cars) {
    EXPECT_FLOAT_EQ(car->Speed, road->speed);
    EXPECT_NEAR(car->transform().forward().x, road->LeftOrRight ? -1 : 1, 1e-5);
  }
}

TEST_F(CarTest, ACarLivesFifteenSecondsOfUnpausedTime) {
  Car& car = LoneCar("veh_car1");
  car.Born(10, 15);
  Time::Get().timeScale = 0;
  Frames(120);
  EXPECT_FLOAT_EQ(car.Timer, 15);
  EXPECT_NEAR(car.transform().position().x, -20, 1e-4);
  Time::Get().timeScale = 1;
  // 898 frames are 14.97 s, just short of the full life; at 10 m/s the car has gone 149.67 m, from
  // x = -20 to 129.67.
  Frames(15 * 60 - 2);
  EXPECT_TRUE(car.gameObject().activeSelf());
  EXPECT_NEAR(car.transform().position().x, -20 + 10 * (898 / 60.0f), 0.01f);
  // The countdown crosses 0 a frame late for rounding, and is seen at the next resumption.
  Frames(4);
  EXPECT_FALSE(car.gameObject().activeSelf());
  EXPECT_EQ(car.Timer, 0);
  EXPECT_EQ(res->pools["veh_car1"].size(), 1u);
}

TEST_F(CarTest, ACarHonksOncePerLifeForALivingCatOnly) {
  struct Case {
    const char* car;
    const char* horn;
  } cases[] = {{"veh_car2", "汽车鸣笛2"}, {"veh_truck3", "卡车鸣笛"}};
  for (auto& c : cases) {
    scene->played.clear();
    Car& car = LoneCar(c.car);
    // At this speed the car all but stands still at x = -20, so only the cat's moves decide what
    // is in its look-ahead box.
    car.Born(0.001f, 15);
    Frames(2);
    EXPECT_EQ(scene->Count(c.horn), 0) << c.car;

    // Into the look-ahead box, out, and in again.
    cat->transform().SetPosition({-10, 0.5f, 1.5f});
    Frames(3);
    cat->transform().SetPosition({-10, 0.5f, 30});
    Frames(3);
    cat->transform().SetPosition({-10, 0.5f, 1.5f});
    Frames(3);
    EXPECT_EQ(scene->Count(c.horn), 1) << c.car;
    EXPECT_TRUE(car.seeCat);

    // A new life honks again, but not for a dead cat.
    cat->transform().SetPosition({-10, 0.5f, 30});
    Frames(3);
    car.BeRecyle();
    cat->isAlive = false;
    // The loop relies on the pool handing back the same object, because `car` is what it recycles
    // at the end.
    LoneCar(c.car).Born(0.001f, 15);
    cat->transform().SetPosition({-10, 0.5f, 1.5f});
    Frames(3);
    EXPECT_EQ(scene->Count(c.horn), 1) << c.car;
    cat->isAlive = true;
    cat->transform().SetPosition({-10, 0.5f, 30});
    Frames(3);
    cat->transform().SetPosition({-10, 0.5f, 1.5f});
    Frames(3);
    // The second honk shows that the dead cat's entry did not use up this life's only one.
    EXPECT_EQ(scene->Count(c.horn), 2) << c.car;
    res->Reycle(car.gameObject());
    // Takes the cat out of the way so that the next car is not born with it already in view.
    MoveCatTo(-30);
    Frames(3);
  }
}

TEST_F(CarTest, EveryCarTemplateHasBodyVolumesAndALookAheadRelay) {
  for (const std::string& name : res->carList) {
    GameObject* o = res->GetObjByName(name, nullptr);
    ASSERT_NE(o, nullptr) << name;
    Car* car = o->GetComponent<Car>();
    ASSERT_NE(car, nullptr) << name;
    EXPECT_TRUE(car->InfoSender) << name;
    ASSERT_EQ(car->BodyVolumes.size(), 2u) << name;
    EXPECT_EQ(car->BodyVolumes[0]->gameObject().tag(), "CarKnock") << name;
    EXPECT_EQ(car->BodyVolumes[1]->gameObject().tag(), "CarRoll") << name;
    EXPECT_EQ(car->isTruck, name.find("truck") != std::string::npos ||
                                name.find("fire") != std::string::npos ||
                                name.find("lunch") != std::string::npos)
        << name;
    // The volumes are checked after Born, the state in which a car is on the road.
    car->Born(1, 1);
    for (auto& v : car->BodyVolumes) EXPECT_TRUE(v->isTrigger) << name;
  }
}

TEST_F(CarTest, RecyclingARoadReturnsItsLiveCarsAtOnce) {
  auto* road = dynamic_cast<CarBorn*>(round->CreateLine("CarLine", false));
  Frames(60 * 16);  // the first car has ended its life; two or three drive
  std::vector<Car*> live = Cars(*road);
  ASSERT_GE(live.size(), 2u);
  MoveCatTo(100);
  Frame();
  EXPECT_TRUE(round->lines.empty());
  EXPECT_TRUE(Cars(*road).empty());
  for (Car* car : live) EXPECT_FALSE(car->gameObject().activeSelf());
  EXPECT_FALSE(log.Contains("要存激活池移除的对象不存在", LogLevel::Error));
  size_t pooled = 0;
  for (auto& [name, list] : res->pools)
    if (name.rfind("veh_", 0) == 0) pooled += list.size();
  // The extra one is the first car, which retired by itself; with two cars live, three must be
  // pooled.
  EXPECT_EQ(pooled, live.size() + 1);
  Frames(60 * 10);  // no car comes after the recycling
  EXPECT_TRUE(Cars(*road).empty());
}

}  // namespace
}  // namespace lc::test

/*
 * Keeps the seed of a run's course and draws each block of lanes from it. Arm only stores the
 * seed; Loading makes it the running course when the Play scene loads, and Begin sets the block
 * counter back to 0. The armed seed outlives the run, so loading Play again repeats the course
 * until Title clears it. Block swaps the shared random stream for as long as it lives.
 */
#include "run/Course.h"

#include <bit>
#include <cmath>
#include <cstdio>

#include "platform/app/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace {

// A 64-bit mix (splitmix64's finaliser): neighbouring blocks get unrelated streams.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

const std::string kNone;

}  // namespace

Course& Course::Get() { return lc::Engine::Get().System<Course>(); }

Course* Course::Find() {
  return lc::Engine::IsRunning() ? lc::Engine::Get().FindSystem<Course>() : nullptr;
}

uint64_t Course::Seed() {
  Course* c = Find();
  return c ? c->seed_ : 0;
}

const std::string& Course::Daily() {
  Course* c = Find();
  return c ? c->daily_ : kNone;
}

void Course::Arm(uint64_t seed, const std::string& daily) {
  armed_ = seed;
  armedDaily_ = daily;
}

void Course::Loading(const std::string& key, bool replay) {
  if (key != "Play") {
    if (key == "Title") armed_ = seed_ = 0, armedDaily_.clear(), daily_.clear();
    return;
  }
  if (replay) return;
  // An armed start is used up by one load. It comes before the course check, so an armed course's
  // own seeding overrides it.
  if (startArmed_) {
    startArmed_ = false;
    lc::Random::Restore(startRandom_);
    lc::Time::Get().fixedTimeOwed = startOwed_;
  }
  if (armed_ == 0) {
    seed_ = 0;
    daily_.clear();
    return;
  }
  // The whole run starts from the course, not only its lanes: the same play on the same
  // course is the same run, whatever the title did before it.
  lc::Random::InitState(armed_);
  lc::Time::Get().fixedTimeOwed = 0;
  Begin(armed_, armedDaily_);
}

void Course::Begin(uint64_t seed, const std::string& daily) {
  seed_ = seed;
  daily_ = seed ? daily : std::string();
  block_ = 0;
}

std::string Course::StartKey(uint64_t random, float fixedTimeOwed) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "Run:%016llx:%08x", static_cast<unsigned long long>(random),
                std::bit_cast<uint32_t>(fixedTimeOwed));
  return buf;
}

bool Course::ArmStartKey(const std::string& key) {
  unsigned long long random = 0;
  unsigned owed = 0;
  char tail = 0;
  // The length is 4 + 16 + 1 + 8 = 29. The final %c must find nothing, so a good key converts
  // exactly 2 fields; an owed part of 3f800000 reads as 1.0 second, the most accepted.
  if (key.size() != 29 || std::sscanf(key.c_str(), "Run:%16llx:%8x%c", &random, &owed, &tail) != 2)
    return false;
  const float seconds = std::bit_cast<float>(uint32_t(owed));
  if (!std::isfinite(seconds) || seconds < 0 || seconds > 1) return false;
  startArmed_ = true;
  startRandom_ = random;
  startOwed_ = seconds;
  return true;
}

Course::Block::Block() {
  Course* c = Find();
  if (!c || c->seed_ == 0) return;
  active_ = true;
  saved_ = lc::Random::Save();
  // The counter advances only while a course runs, so blocks 0, 1, 2 get the same streams each
  // time Begin restarts it.
  lc::Random::InitState(Mix(c->seed_ ^ Mix(c->block_++)));
}

Course::Block::~Block() {
  if (active_) lc::Random::Restore(saved_);
}

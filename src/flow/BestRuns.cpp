/*
 * Records where the cat is on each kept frame, turns finished runs into JSON and back, and finds
 * the kept run that shares the present course. LateFrame fills trail_ in step with RunReplay's
 * frame count; RunEnded joins that trail to the replay's export, decides whether the run earns a
 * place and rewrites the whole file through Save. Kept runs are shared const objects, so one run
 * can stand in both runs_ and daily_. Reading is all or nothing: the JSON helpers throw on the
 * first bad value, and ReadFile catches that and hands back empty results.
 */
#include "flow/BestRuns.h"

#include <algorithm>
#include <cmath>

#include "data/InfoMgr.h"
#include "flow/Daily.h"
#include "flow/Ghost.h"
#include "platform/app/Engine.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/InputMapper.h"
#include "platform/render/MeshRenderer.h"
#include "roles/RunCat.h"
#include "run/Course.h"
#include "run/RoundControl.h"

namespace {

// As the replay's own lists: a quarter of an hour of positions allocates nothing per frame.
constexpr size_t kReservedFrames = 60 * 60 * 15;
// The order is part of the file format: InputToJson writes the button states by position and
// InputFromJson reads them back by position. A changed count makes older files fail to read, while
// a changed order would silently swap buttons.
const char* const kButtons[] = {lc::kRunButton, lc::kHissButton, lc::kMenuButton,
                                lc::kConfirmButton, lc::kReplayButton};
// Every load of a play scene, in whichever engine runs: the keeper and the ghost must be there
// for the run's first frame.
const bool kListening = [] {
  // Runs on each scene load, so it leaves at once for other scenes or when no engine is running.
  // Calling Get is enough to create the two systems.
  lc::SceneManager::Get().AddLoadingListener([](const std::string& key) {
    if (key != "Play" || !lc::Engine::IsRunning()) return;
    BestRuns::Get();
    Ghost::Get();
  });
  // The value itself means nothing; initialising a namespace-scope constant is what registers the
  // listener, once, at program start.
  return true;
}();

constexpr float kTrailScale = 1000;                      // millimetres, milliradians in the file
// 864000 frames at 60 a second. It bounds what a short pair in the file, such as [0.016,
// 999999999999], could make RunFromJson allocate.
constexpr size_t kMaxFrames = size_t(60) * 60 * 60 * 4;  // four hours

// Pads to 16 lower-case digits, so 255 becomes "00000000000000ff". As text, all 64 bits survive
// tools that hold JSON numbers as doubles.
std::string Hex(uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// The digit check comes first because std::stoull alone would accept leading blanks, a sign or
// "0x". With at most 16 digits the value cannot overflow.
uint64_t FromHex(const std::string& s) {
  if (s.empty() || s.size() > 16 || s.find_first_not_of("0123456789abcdef") != std::string::npos)
    throw std::invalid_argument("not a 64-bit hexadecimal number: " + s);
  return std::stoull(s, nullptr, 16);
}

// The load frame's input: the held state, then this frame's edges, pointers and clicks.
lc::ordered_json InputToJson(const lc::Input& in) {
  lc::ordered_json buttons = lc::ordered_json::array();
  for (const char* b : kButtons)
    buttons.push_back({in.GetButton(b), in.GetButtonDown(b), in.GetButtonUp(b)});
  lc::ordered_json pointers = lc::ordered_json::array();
  for (const lc::PointerEvent& p : in.pointerEvents())
    pointers.push_back({p.id, int(p.phase), p.position.x, p.position.y});
  return {{"stick", {in.stick().x, in.stick().y}},
          {"buttons", std::move(buttons)},
          {"pointers", std::move(pointers)},
          {"clicks", in.clicks()},
          {"focus", in.hasFocus()},
          {"keyboard", in.hasKeyboard()},
          {"developerKeys", in.developerKeys()}};
}

// Rebuilds the frame through the Input setters, so that the edges arise from real changes of
// state. The state before the frame must be set ahead of BeginFrame, and the edges, pointers and
// clicks after it.
lc::Input InputFromJson(const lc::json& j) {
  lc::Input in;
  in.SetKeyboard(j.at("keyboard").get<bool>());
  in.SetDeveloperKeys(j.at("developerKeys").get<bool>());
  in.SetFocus(j.at("focus").get<bool>());
  const lc::json& buttons = j.at("buttons");
  if (buttons.size() != std::size(kButtons)) throw std::invalid_argument("input.buttons");
  // Each button as it stood before the frame, then driven through the frame's edges.
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    const bool down = buttons[i].at(0), pressed = buttons[i].at(1), released = buttons[i].at(2);
    // A lone press must start from up and a lone release from held, which is just the value of
    // `released`. With both edges or neither, the button began the frame as it ended it.
    in.SetButton(kButtons[i], pressed != released ? released : down);
  }
  in.BeginFrame();
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    const bool down = buttons[i].at(0), pressed = buttons[i].at(1), released = buttons[i].at(2);
    // Two edges in one frame need a detour through the opposite state: a button that ends up held
    // is let go and pressed again, one that ends up free is pressed and let go.
    if (pressed && released) {
      in.SetButton(kButtons[i], !down);
      in.SetButton(kButtons[i], down);
    } else if (pressed || released) {
      in.SetButton(kButtons[i], down);
    }
  }
  in.SetStick({j.at("stick").at(0).get<float>(), j.at("stick").at(1).get<float>()});
  for (const lc::json& p : j.at("pointers"))
    in.PushPointer({p.at(0).get<int>(),
                    {p.at(2).get<float>(), p.at(3).get<float>()},
                    static_cast<lc::PointerPhase>(p.at(1).get<int>())});
  for (const lc::json& c : j.at("clicks")) in.PushClick(c.get<std::string>());
  return in;
}

lc::ordered_json RunToJson(const BestRun& r) {
  const RunReplay::Kept& k = r.run;
  // Run-length pairs of value and count: lengths a, a, a, b are stored as [a, 3], [b, 1]. Only
  // exactly equal floats join, so the replay gets back the same frame lengths.
  lc::ordered_json lengths = lc::ordered_json::array();
  for (size_t i = 0; i < k.lengths.size();) {
    size_t n = 1;
    while (i + n < k.lengths.size() && k.lengths[i + n] == k.lengths[i]) ++n;
    lengths.push_back({k.lengths[i], n});
    i += n;
  }
  // Positions as whole millimetres, each the change from the frame before: a few digits each.
  std::vector<long long> trail;
  trail.reserve(r.trail.size() * 4);
  long long last[4] = {0, 0, 0, 0};
  for (const glm::vec4& p : r.trail)
    for (int c = 0; c < 4; ++c) {
      // Rounds the absolute position and only then takes the difference, so rounding errors do not
      // add up along the trail. An x of 1.2344 and then 1.2361 metres gives 1234 and 1236, stored
      // as 1234 and 2, and reads back as 1.234 and 1.236.
      const long long q = std::llround(double(p[c]) * kTrailScale);
      trail.push_back(q - last[c]);
      last[c] = q;
    }
  return {{"score", r.score},
          {"date", r.date},
          {"death", r.death},
          {"skin", r.skin},
          {"daily", k.daily},
          {"course", Hex(k.course)},
          {"random", Hex(k.random)},
          {"deltaTime", k.deltaTime},
          {"unscaledDeltaTime", k.unscaledDeltaTime},
          {"timeScale", k.timeScale},
          {"fixedTimeOwed", k.fixedTimeOwed},
          {"record", k.record},
          {"input", InputToJson(k.input)},
          {"frames", k.frames},
          {"lengths", std::move(lengths)},
          {"events", k.tape.ToJson()},
          {"speech", k.speech},
          {"trail", std::move(trail)}};
}

// The reverse of RunToJson. `at` throws for a missing key and `get` for a wrong type, so each key
// is required; a new field needs a fallback here or a new file version, or else older files are
// refused whole.
std::shared_ptr<BestRun> RunFromJson(const lc::json& j) {
  auto r = std::make_shared<BestRun>();
  RunReplay::Kept& k = r->run;
  r->score = j.at("score").get<float>();
  // Scores order the list, so one too large for a float must not reach the sort.
  if (!std::isfinite(r->score)) throw std::invalid_argument("score");
  r->date = j.at("date").get<std::string>();
  r->death = j.at("death").get<std::string>();
  r->skin = j.at("skin").get<std::string>();
  k.daily = j.at("daily").get<std::string>();
  k.course = FromHex(j.at("course").get<std::string>());
  k.random = FromHex(j.at("random").get<std::string>());
  k.deltaTime = j.at("deltaTime").get<float>();
  k.unscaledDeltaTime = j.at("unscaledDeltaTime").get<float>();
  k.timeScale = j.at("timeScale").get<float>();
  k.fixedTimeOwed = j.at("fixedTimeOwed").get<float>();
  k.record = j.at("record").get<std::string>();
  k.input = InputFromJson(j.at("input"));
  k.frames = j.at("frames").get<int64_t>();
  for (const lc::json& run : j.at("lengths")) {
    const size_t n = run.at(1).get<size_t>();
    // Written as a subtraction because `lengths.size() + n` could wrap for a huge n. The
    // difference cannot wrap, as the list never grows past kMaxFrames. A negative count turns into
    // a huge n and is refused here too.
    if (n > kMaxFrames - k.lengths.size()) throw std::invalid_argument("\"lengths\" are too many");
    k.lengths.insert(k.lengths.end(), n, run.at(0).get<float>());
  }
  if (k.frames < 1 || int64_t(k.lengths.size()) != k.frames)
    throw std::invalid_argument("\"lengths\" do not cover the frames");
  std::string problem;
  if (!k.tape.FromJson(j.at("events"), problem)) throw std::invalid_argument(problem);
  k.speech = j.at("speech").get<std::string>();
  const lc::json& trail = j.at("trail");
  if (trail.size() % 4 != 0) throw std::invalid_argument("trail");
  r->trail.reserve(trail.size() / 4);
  long long q[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < trail.size(); i += 4) {
    glm::vec4 p;
    for (int c = 0; c < 4; ++c) {
      // Running sums undo the differences in whole units; only the sum is scaled, so no float
      // error is carried from frame to frame.
      q[c] += trail[i + size_t(c)].get<long long>();
      p[c] = float(double(q[c]) / kTrailScale);
    }
    r->trail.push_back(p);
  }
  return r;
}

}  // namespace

// A course seed on either side decides alone: a daily run never matches an ordinary one, even with
// equal random starts. Zero stands for no course, which is why Daily::Seed never returns it.
bool BestRun::SameCourse(uint64_t random, uint64_t course) const {
  if (run.course || course) return run.course == course;
  return run.random == random;
}

BestRuns& BestRuns::Get() {
  (void)kListening;
  BestRuns& b = lc::Engine::Get().System<BestRuns>();
  if (!b.loaded_) b.Load();
  return b;
}

// For callers that may run without an engine, since Get goes straight to the engine's systems.
BestRuns* BestRuns::Find() { return lc::Engine::IsRunning() ? &Get() : nullptr; }

std::string BestRuns::FilePath() {
  return lc::Files::Join(lc::Files::PersistentDataPath(), kFileName);
}

// The outputs are reset first and again on failure, so a caller never sees half a file: if the
// third run is damaged, the two already read are dropped as well.
bool BestRuns::ReadFile(const std::string& path,
                        std::vector<std::shared_ptr<const BestRun>>& runs,
                        std::shared_ptr<const BestRun>& daily, bool& ghostOn, std::string& error) {
  runs.clear();
  daily.reset();
  ghostOn = true;
  std::string text;
  if (!lc::Files::ReadAllText(path, text, error, kMaxFileBytes)) return false;
  try {
    lc::json j = lc::json::parse(text);
    if (!j.is_object() || j.value("lanecat", "") != "best-runs" || j.value("version", 0) != 1)
      throw std::invalid_argument("not a file of best runs");
    for (const lc::json& r : j.at("runs")) {
      // Stops by file order, before the sort below. WriteFile's callers pass the list best first,
      // so the runs beyond the limit are the lowest.
      if (runs.size() == kKept) break;
      runs.push_back(RunFromJson(r));
    }
    if (!j.at("daily").is_null()) daily = RunFromJson(j.at("daily"));
    ghostOn = j.at("ghost").get<bool>();
  } catch (const std::exception& e) {
    error = path + ": " + e.what();
    runs.clear();
    daily.reset();
    ghostOn = true;
    return false;
  }
  // RunEnded's binary search and SameCourse's first match both rely on descending scores. The
  // stable sort leaves equal scores in file order.
  std::stable_sort(runs.begin(), runs.end(),
                   [](const auto& a, const auto& b) { return a->score > b->score; });
  return true;
}

void BestRuns::Load() {
  // Set before reading, so that a missing or damaged file is not tried again at each Get.
  loaded_ = true;
  trail_.reserve(kReservedFrames);
  const std::string path = FilePath();
  std::string error;
  if (!lc::Files::Exists(path)) {
    runs_.clear();
    daily_.reset();
    ghostOn_ = true;
    return;
  }
  if (ReadFile(path, runs_, daily_, ghostOn_, error)) return;
  // Only the kept runs are lost, and the damaged file stays for a look.
  lc::Log::Error(error + "; the best runs start anew");
  std::string ignored;
  lc::Files::Move(path, path + ".corrupt", ignored);
}

bool BestRuns::Save(std::string& error) const {
  if (WriteFile(FilePath(), runs_, daily_, ghostOn_, error)) return true;
  lc::Log::Error("BestRuns: " + error);
  return false;
}

bool BestRuns::WriteFile(const std::string& path,
                         const std::vector<std::shared_ptr<const BestRun>>& runs,
                         const std::shared_ptr<const BestRun>& daily, bool ghostOn,
                         std::string& error) {
  lc::ordered_json j;
  j["lanecat"] = "best-runs";
  j["version"] = 1;
  j["ghost"] = ghostOn;
  j["runs"] = lc::ordered_json::array();
  for (const auto& r : runs) j["runs"].push_back(RunToJson(*r));
  j["daily"] = daily ? RunToJson(*daily) : lc::ordered_json(nullptr);
  // Bytes that are not valid UTF-8 are replaced; the default handler would throw out of the save.
  const std::string text = j.dump(-1, ' ', false, lc::ordered_json::error_handler_t::replace);
  return lc::Files::WriteAllText(path, text + "\n", error);
}

std::shared_ptr<const BestRun> BestRuns::DailyBest(const std::string& date) const {
  return daily_ && daily_->run.daily == date ? daily_ : nullptr;
}

// Null while RunReplay keeps no frames. The day's best is asked first because it may have scored
// too low for the list; after that the first match in runs_ is also the best one.
std::shared_ptr<const BestRun> BestRuns::SameCourse() const {
  RunReplay* replay = RunReplay::Find();
  if (!replay || replay->KeptFrame() < 0) return nullptr;
  const uint64_t course = Course::Seed();
  const uint64_t random = replay->StartRandom();
  if (course) {
    const std::shared_ptr<const BestRun> today = DailyBest(Course::Daily());
    if (today && today->SameCourse(random, course)) return today;
  }
  for (const auto& r : runs_)
    if (r->SameCourse(random, course)) return r;
  return nullptr;
}

// A run can earn a place in the list, as the day's best, or both. The cheap score tests come
// before the trail is copied and the run serialised.
bool BestRuns::RunEnded(float score, const std::string& death) {
  RunReplay* replay = RunReplay::Find();
  auto run = std::make_shared<BestRun>();
  if (!replay || !replay->Export(run->run)) return false;
  const std::string& daily = run->run.daily;
  // `back()` is read only when the list is full. A score equal to the fifth does not push it out.
  const bool best = runs_.size() < kKept || score > runs_.back()->score;
  // `daily` is the day the run was armed for. A kept run of another day does not count, so the
  // first daily run of a new day replaces it whatever its score.
  const bool dailyBest = !daily.empty() && (!DailyBest(daily) || score > daily_->score);
  if (!best && !dailyBest) return false;
  run->score = score;
  // The day the run ended, which past midnight can differ from `run.daily`.
  run->date = Daily::Today();
  run->death = death;
  if (InfoMgr* info = InfoMgr::instance.Get(); info && info->SaveInfo)
    run->skin = info->GetCurrentSCatkinID();
  run->trail = trail_;
  // Gives the trail exactly one entry per exported frame, cutting extra ones or repeating the last
  // place.
  run->trail.resize(size_t(std::max<int64_t>(run->run.frames, 0)),
                    trail_.empty() ? glm::vec4(0) : trail_.back());
  // Measures the same compact text that WriteFile produces, so five runs and the daily one stay
  // within kMaxFileBytes.
  if (RunToJson(*run).dump().size() > kMaxRunBytes) {
    lc::Log::Info("BestRuns: the run is too long to keep");
    return false;
  }
  std::shared_ptr<const BestRun> kept = std::move(run);
  if (best) {
    // Finds the first lower score, so a tie goes behind the older run: 700 entering 900, 700, 500
    // lands third. The resize then drops a sixth run.
    auto at = std::upper_bound(runs_.begin(), runs_.end(), score,
                               [](float s, const auto& r) { return s > r->score; });
    runs_.insert(at, kept);
    if (runs_.size() > kKept) runs_.resize(kKept);
  }
  if (dailyBest) daily_ = kept;
  std::string error;
  // Save logs a failure itself; the run stays in the list for this session either way.
  Save(error);
  return true;
}

void BestRuns::SetGhostOn(bool on) {
  ghostOn_ = on;
  std::string error;
  Save(error);
}

// Only hands the kept run to RunReplay; loading the play scene is left to the caller.
bool BestRuns::Watch(size_t index) {
  RunReplay* replay = RunReplay::Find();
  if (!replay || index >= runs_.size()) return false;
  replay->Import(runs_[index]->run);
  return replay->Watch();
}

// Keeps trail_[k] as the place at kept frame k, which RunEnded relies on when it pairs trail and
// frames. Frame 0 starts a new trail.
void BestRuns::LateFrame(float, float) {
  RunReplay* replay = RunReplay::Find();
  const int64_t k = replay ? replay->KeptFrame() : -1;
  if (k < 0) return;
  if (k == 0) trail_.clear();
  RoundControl* round = RoundControl::Instance.Get();
  RunCat* cat = round ? round->Cat.Get() : nullptr;
  // The mesh's transform, not the RunCat object's, gives the place where the cat is drawn.
  const lc::MeshRenderer* body =
      cat ? cat->gameObject().GetComponentInChildren<lc::MeshRenderer>() : nullptr;
  glm::vec4 at = trail_.empty() ? glm::vec4(0) : trail_.back();
  if (body) {
    const lc::Transform& t = body->transform();
    const glm::vec3 p = t.position(), f = t.forward();
    // Yaw is 0 facing +z and a quarter turn facing +x.
    at = {p, std::atan2(f.x, f.z)};
  }
  // Frames the keeper missed (none in a steady run) hold the last place.
  trail_.resize(size_t(k), at);
  trail_.push_back(at);
}

/*
 * Makes a run repeatable by recording its start, frame times and input and playing them back, with
 * state hashes to show where the two part. RecordSession::Prepare comes first, as it settles the
 * seed, save and clock; Wrap then puts one of the two backends around the program's own, and from
 * there PollEvents does the work of each frame. Recording reads Input after the inner backend has
 * written it, and replaying overwrites it at the same point, so both take StateHash at the same
 * moment of a frame. Finish writes the file or compares the last state while the backend is still
 * alive.
 */
#include "platform/app/Recording.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/assets/AssetStore.h"
#include "platform/core/Files.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/core/Hash.h"
#include "platform/physics/Collider.h"

namespace lc {

namespace {

// A replay compares at the frames stored in the file and uses this only to name the second: frame
// 180 is second 3.
constexpr int64_t kFramesPerHash = 60;

}  // namespace

std::string ContentHash() {
  namespace fs = std::filesystem;
  const fs::path root = AssetStore::Get().root();
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) files.push_back(fs::relative(it->path(), root).generic_string());
  // Directory order is not specified, so without the sort equal content could give different
  // hashes.
  std::sort(files.begin(), files.end());
  Fnv1a hash;
  for (const std::string& f : files) {
    // The extra byte is the string's closing zero; it keeps the end of a path apart from the bytes
    // that follow.
    hash.Bytes(f.data(), f.size() + 1);
    std::ifstream in(root / f, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    hash.Bytes(bytes.data(), bytes.size());
  }
  return hash.Hex();
}

std::string StateHash() {
  Fnv1a hash;
  hash.Value(Time::Get().frameCount);
  hash.Value(std::bit_cast<uint64_t>(double(Time::Get().time)));
  const std::string& scene = SceneManager::Get().ActiveSceneName();
  hash.Bytes(scene.data(), scene.size() + 1);
  std::vector<Collider*> volumes;
  World::Get().FindObjectsOfType<Collider>(volumes);
  for (Collider* c : volumes) {
    const glm::vec3 p = c->transform().position();
    const glm::quat q = c->transform().rotation();
    // Exact bits, without tolerance: even 0.0 and -0.0 give different hashes.
    for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) hash.Value(std::bit_cast<uint32_t>(f));
  }
  return hash.Hex();
}

void PinClock(const DateTime& start) {
  // `start` is captured by copy, as the clock calls this long after PinClock has returned.
  Clock::Set([start] {
    // The date stays as given while the time of day wraps: 23:59:50 is 86390 s, and 15 s later
    // 86405 gives 00:00:05.
    long long s = static_cast<long long>(Time::Get().unscaledTime) + start.hour * 3600 +
                  start.minute * 60 + start.second;
    return DateTime{start.year,
                    start.month,
                    start.day,
                    static_cast<int>(s / 3600 % 24),
                    static_cast<int>(s / 60 % 60),
                    static_cast<int>(s % 60)};
  });
}

// Recording -------------------------------------------------------------------------------------

RecordingBackend::RecordingBackend(std::unique_ptr<Backend> inner, RecordingStart start)
    : inner_(std::move(inner)), start_(std::move(start)) {}

bool RecordingBackend::Start(std::string& error) { return inner_->Start(error); }

bool RecordingBackend::PollEvents() {
  bool go = inner_->PollEvents();
  Capture();
  return go;
}

void RecordingBackend::Capture() {
  const Input& input = Input::Get();
  const int64_t f = Time::Get().frameCount;
  frames_ = f;
  const float dt = Time::Get().unscaledDeltaTime;
  // Equal neighbours join into one run: three frames of the same length become {dt, 3}. Comparing
  // bits means a run stands for exactly the values it replaces.
  if (!frameTimes_.empty() &&
      std::bit_cast<uint32_t>(frameTimes_.back().first) == std::bit_cast<uint32_t>(dt))
    frameTimes_.back().second += 1;
  else
    frameTimes_.push_back({dt, 1});

  tape_.Capture(input, f);
  if (f % kFramesPerHash == 0) hashes_.push_back({f, StateHash()});
}

bool RecordingBackend::Save(const std::string& path, const std::string& content,
                            std::string& error) {
  start_.content = content;
  ordered_json j;
  j["lanecat"] = "replay";
  j["version"] = 1;
  j["madeWith"] = start_.madeWith;
  j["seed"] = start_.seed;
  j["content"] = start_.content;
  // null stands for no save file, which differs from an empty one; Load tells them apart by
  // is_string().
  j["save"] = start_.hasSave ? ordered_json(start_.save) : ordered_json(nullptr);
  const DateTime& c = start_.clock;
  j["clock"] = {c.year, c.month, c.day, c.hour, c.minute, c.second};
  j["scene"] = start_.scene;
  j["invulnerable"] = start_.invulnerable;
  j["keyboard"] = Input::Get().hasKeyboard();
  j["developerKeys"] = Input::Get().developerKeys();
  j["frames"] = frames_;
  ordered_json times = ordered_json::array();
  // A float widens to JSON's double without loss and is written with enough digits to read back
  // the same, so frame times keep their bits.
  for (const auto& [dt, n] : frameTimes_) times.push_back({dt, n});
  j["frameTimes"] = std::move(times);
  j["hashes"] = hashes_;
  j["final"] = StateHash();
  j["events"] = tape_.ToJson();
  return Files::WriteAllText(path, j.dump() + "\n", error);
}

bool Recording::Load(const std::string& path, std::string& error) {
  std::string text;
  if (!Files::ReadAllText(path, text, error)) return false;
  // The last argument turns exceptions off: broken JSON comes back as a discarded value, tested
  // below.
  json j = json::parse(text, nullptr, false);
  auto bad = [&](const std::string& what) {
    error = path + ": " + what;
    return false;
  };
  if (j.is_discarded() || !j.is_object() || j.value("lanecat", "") != "replay")
    return bad("not a lanecat recording");
  if (j.value("version", 0) != 1) return bad("a recording of another version");
  // at() and get() throw on a missing field or a wrong type, and one handler reports them all.
  // Fields read before a failure stay filled, so the result is of use only after true.
  try {
    start.madeWith = j.value("madeWith", "");
    start.seed = j.at("seed").get<uint64_t>();
    start.content = j.at("content").get<std::string>();
    start.hasSave = j.at("save").is_string();
    if (start.hasSave) start.save = j["save"].get<std::string>();
    const json& c = j.at("clock");
    start.clock = {c.at(0), c.at(1), c.at(2), c.at(3), c.at(4), c.at(5)};
    start.scene = j.at("scene").get<std::string>();
    start.invulnerable = j.at("invulnerable").get<bool>();
    keyboard = j.at("keyboard").get<bool>();
    developerKeys = j.at("developerKeys").get<bool>();
    frames = j.at("frames").get<int64_t>();
    frameTimes.clear();
    // Unpacks the runs to one entry per frame: [[0.016, 3], [0.02, 1]] becomes four entries, and
    // "frames" must then be 4.
    for (const json& run : j.at("frameTimes"))
      frameTimes.insert(frameTimes.end(), run.at(1).get<size_t>(), run.at(0).get<float>());
    if (int64_t(frameTimes.size()) != frames) return bad("\"frameTimes\" do not cover the frames");
    hashes.clear();
    for (const json& h : j.at("hashes"))
      hashes.push_back({h.at(0).get<int64_t>(), h.at(1).get<std::string>()});
    finalHash = j.at("final").get<std::string>();
    std::string problem;
    if (!events.FromJson(j.at("events"), problem)) return bad(problem);
  } catch (const json::exception& e) {
    return bad(std::string("a field is missing or of the wrong kind (") + e.what() + ")");
  }
  return true;
}

// Replay ----------------------------------------------------------------------------------------

ReplayBackend::ReplayBackend(std::unique_ptr<Backend> inner, Recording& recording)
    : inner_(std::move(inner)), rec_(recording) {}

bool ReplayBackend::Start(std::string& error) {
  if (!inner_->Start(error)) return false;
  Input::Get().SetKeyboard(rec_.keyboard);
  Input::Get().SetDeveloperKeys(rec_.developerKeys);
  return true;
}

float ReplayBackend::FrameSeconds() {
  // A window still paces itself; the game runs on the recorded times.
  if (inner_->HasWindow()) inner_->FrameSeconds();
  const int64_t next = Time::Get().frameCount;  // the frame about to run, from 0
  // frameTimes[0] belongs to frame 1, which is about to run while frameCount is still 0. Past the
  // end of the list a frame lasts 1/60 s.
  return next < int64_t(rec_.frameTimes.size()) ? rec_.frameTimes[size_t(next)] : 1.0f / 60.0f;
}

bool ReplayBackend::Done() const { return Time::Get().frameCount >= rec_.frames; }

bool ReplayBackend::PollEvents() {
  Input& input = Input::Get();
  // The backend's own input is read and dropped: only the recorded input reaches the game.
  const Input recorded = input;
  const bool go = inner_->PollEvents();
  // Undoes whatever the inner poll wrote; Apply needs the state left by the frame before.
  input = recorded;

  const int64_t f = Time::Get().frameCount;
  rec_.events.Apply(input, f, true);

  // Taken after Apply, as the recording takes its hash after its input. Once a difference is found
  // the comparing ends, so the message keeps the first one.
  if (mismatch_.empty() && nextHash_ < rec_.hashes.size() && rec_.hashes[nextHash_].first == f) {
    const std::string now = StateHash();
    if (now != rec_.hashes[nextHash_].second) {
      mismatch_ = "the replay differs from the recording at frame " + std::to_string(f) +
                  " (second " + std::to_string(f / kFramesPerHash) + "; the second before agreed)" +
                  ": state hash " + now + ", recorded " + rec_.hashes[nextHash_].second;
    }
    ++nextHash_;
  }
  return go;
}

std::string ReplayBackend::Finish() {
  std::string content = ContentHash();
  std::string note =
      content == rec_.start.content
          ? ""
          : " (recorded with other content: " + rec_.start.content + ", now " + content + ")";
  const std::string now = StateHash();
  if (mismatch_.empty() && now != rec_.finalHash)
    mismatch_ = "the replay ends in another state than the recording: state hash " + now +
                ", recorded " + rec_.finalHash;
  if (!mismatch_.empty()) {
    mismatch_ += note;
    if (!rec_.start.madeWith.empty()) mismatch_ += "\nto record it again: " + rec_.start.madeWith;
    return mismatch_;
  }
  return "replay: " + std::to_string(Time::Get().frameCount) + " frames, state hash " + now +
         ", as recorded" + note;
}

// Session ---------------------------------------------------------------------------------------

bool RecordSession::Prepare(const std::string& recordPath, const std::string& replayPath,
                            const std::string& madeWith, Run& run, std::string& error) {
  if (!recordPath.empty() && !replayPath.empty()) {
    error = "--record and --replay do not go together";
    return false;
  }
  if (!replayPath.empty()) {
    if (!recording_.Load(replayPath, error)) return false;
    replayWanted_ = true;
    const RecordingStart& s = recording_.start;
    // Never the player's own save: the run starts from the recorded one in a folder of its own.
    std::string dir = (std::filesystem::temp_directory_path() / "lanecat-replay-XXXXXX").string();
    // mkdtemp writes the real name over the X's in `dir`, so the string must be its own writable
    // copy.
    if (!mkdtemp(dir.data())) {
      error = "cannot make a data folder for the replay";
      return false;
    }
    run.dataDir = dir;
    if (s.hasSave && !Files::WriteAllText(Files::Join(dir, "GameSaveData.json"), s.save, error))
      return false;
    run.seed = s.seed;
    run.scene = s.scene;
    run.invulnerable = s.invulnerable;
    PinClock(s.clock);
    return true;
  }
  if (recordPath.empty()) return true;
  recordPath_ = recordPath;
  start_.seed = run.seed;
  start_.scene = run.scene;
  start_.invulnerable = run.invulnerable;
  start_.madeWith = madeWith;
  start_.clock = run.clock;
  std::string ignored;
  // Read now, before the run can overwrite it; a failed read counts as no save, so its reason is
  // dropped.
  start_.hasSave =
      Files::ReadAllText(Files::Join(run.dataDir, "GameSaveData.json"), start_.save, ignored);
  // Recording pins the clock too, so that the game reads the same times in both runs.
  PinClock(run.clock);
  return true;
}

std::unique_ptr<Backend> RecordSession::Wrap(std::unique_ptr<Backend> inner) {
  if (replayWanted_) {
    auto b = std::make_unique<ReplayBackend>(std::move(inner), recording_);
    // A plain pointer to what the caller now owns: the backend must live until Finish. It refers
    // to recording_, so this session must in turn outlive it.
    replay_ = b.get();
    return b;
  }
  if (!recordPath_.empty()) {
    auto b = std::make_unique<RecordingBackend>(std::move(inner), start_);
    record_ = b.get();
    return b;
  }
  return inner;
}

// A recording never asks to stop; a replay does after its last frame or at the first difference.
bool RecordSession::Stop() const {
  return replay_ && (replay_->Done() || !replay_->mismatch().empty());
}

int RecordSession::Finish(const char* program) {
  if (replay_) {
    // Goes before mismatch() is read, because the comparison of the end state can still set it.
    std::string verdict = replay_->Finish();
    std::fprintf(replay_->mismatch().empty() ? stdout : stderr, "%s: %s\n", program,
                 verdict.c_str());
    return replay_->mismatch().empty() ? 0 : 1;
  }
  if (record_) {
    std::string error;
    if (!record_->Save(recordPath_, ContentHash(), error)) {
      std::fprintf(stderr, "%s: cannot write the recording %s: %s\n", program, recordPath_.c_str(),
                   error.c_str());
      return 1;
    }
    std::printf("%s: recorded %s (state hash %s)\n", program, recordPath_.c_str(),
                StateHash().c_str());
  }
  return 0;
}

}  // namespace lc

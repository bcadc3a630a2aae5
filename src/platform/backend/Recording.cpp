/*
 * Makes a run of the game repeatable: one backend wrapper writes down frame lengths, input and
 * periodic state hashes, and another feeds them back and compares the hashes. The session prepares
 * first, filling the run's seed, scene, save and clock from a recording or copying them into a new
 * one, and then wraps the real backend. From there both wrappers work inside PollEvents, keyed by
 * the engine's frame count, so a hash is taken at the same point of a frame in both. Finish must
 * come while the wrapped backend and the world still exist, because it hashes the final state.
 */
#include "platform/backend/Recording.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/assets/AssetStore.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Files.h"
#include "platform/core/Hash.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"

namespace lc {

namespace {

// State hashes fall on frames 60, 120, 180 and so on. The replay follows the frame numbers stored
// in the recording, and uses this value only to name a second in its message.
constexpr int64_t kFramesPerHash = 60;

}  // namespace

// Hashes every regular file under the asset root, by relative path and bytes, so a renamed file
// changes the result as surely as an edited one. A root that cannot be opened gives the hash of no
// files.
std::string ContentHash() {
  namespace fs = std::filesystem;
  const fs::path root = AssetStore::Get().root();
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) files.push_back(fs::relative(it->path(), root).generic_string());
  // Directory iteration has no fixed order, so without the sort the same assets could hash
  // differently on two machines.
  std::sort(files.begin(), files.end());
  Fnv1a hash;
  for (const std::string& f : files) {
    // The extra byte is the string's terminating zero. It parts the name from the contents, so a
    // file "ab" holding "c" does not feed the same bytes as a file "a" holding "bc".
    hash.Bytes(f.data(), f.size() + 1);
    std::ifstream in(root / f, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    hash.Bytes(bytes.data(), bytes.size());
  }
  return hash.Hex();
}

// A fingerprint of the frame count, game time, active scene and each found collider's position and
// rotation. Floats go in as raw bits, so the smallest drift shows. The colliders' order counts
// too: the same volumes listed in another order give another hash.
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
    for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) hash.Value(std::bit_cast<uint32_t>(f));
  }
  return hash.Hex();
}

// Replaces the wall clock with one driven by unscaled game time, so a replay reads the same times
// as the recording. Only the time of day moves: from 23:59:30, 45 seconds later s is 86415, which
// reads 00:00:15 on the same date.
void PinClock(const DateTime& start) {
  Clock::Set([start] {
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
    : BackendWrapper(std::move(inner)), start_(std::move(start)) {}

bool RecordingBackend::PollEvents() {
  // The inner backend goes first, so that Capture sees the input of this frame and not of the one
  // before.
  bool go = inner_->PollEvents();
  Capture();
  return go;
}

// Must run once per frame: each call adds one frame to frameTimes_, while frames_ follows the
// engine's count, and Parse refuses a recording in which the two totals differ.
void RecordingBackend::Capture() {
  const Input& input = Input::Get();
  const int64_t f = Time::Get().frameCount;
  frames_ = f;
  const float dt = Time::Get().unscaledDeltaTime;
  // Equal neighbouring frame lengths share one entry: three frames of 0.016 and one of 0.033
  // become {0.016, 3}, {0.033, 1}. Comparing bits keeps values apart that == would merge, such as
  // 0 and -0.
  if (!frameTimes_.empty() &&
      std::bit_cast<uint32_t>(frameTimes_.back().first) == std::bit_cast<uint32_t>(dt))
    frameTimes_.back().second += 1;
  else
    frameTimes_.push_back({dt, 1});

  tape_.Capture(input, f);
  if (f % kFramesPerHash == 0) hashes_.push_back({f, StateHash()});
}

// Writes the layout that Parse reads, so a field changed here must change there as well. The
// keyboard and developer-key flags and the final hash are read at the moment of the call, not at
// the start of the run.
bool RecordingBackend::Save(const std::string& path, const std::string& content,
                            std::string& error) {
  start_.content = content;
  ordered_json j;
  j["lanecat"] = "replay";
  j["version"] = 1;
  j["madeWith"] = start_.madeWith;
  j["seed"] = start_.seed;
  j["content"] = start_.content;
  // Null stands for a run begun without a save, which keeps it distinct from a save file that was
  // empty.
  j["save"] = start_.hasSave ? ordered_json(start_.save) : ordered_json(nullptr);
  const DateTime& c = start_.clock;
  j["clock"] = {c.year, c.month, c.day, c.hour, c.minute, c.second};
  j["scene"] = start_.scene;
  j["invulnerable"] = start_.invulnerable;
  j["keyboard"] = Input::Get().hasKeyboard();
  j["developerKeys"] = Input::Get().developerKeys();
  j["frames"] = frames_;
  ordered_json times = ordered_json::array();
  for (const auto& [dt, n] : frameTimes_) times.push_back({dt, n});
  j["frameTimes"] = std::move(times);
  j["hashes"] = hashes_;
  j["final"] = StateHash();
  j["events"] = tape_.ToJson();
  return Files::WriteAllText(path, j.dump() + "\n", error);
}

namespace {

// Lower-case digits only; "A1" is refused. Both size limits are inclusive.
bool IsHex(const std::string& s, size_t minSize, size_t maxSize) {
  return s.size() >= minSize && s.size() <= maxSize &&
         s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A scene key: a scene file's name or a run's start ("Run:...", "Daily:2026-06-01"); nothing
// that could leave the scene folder.
bool IsSceneKey(const std::string& s) {
  // With neither a dot nor a slash allowed, "../x" fails. An empty key passes.
  return s.size() <= 64 && s.find_first_not_of(
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstu"
                               "vwxyz0123456789_-:") == std::string::npos;
}

// The month must already be known to be 1 to 12, as it indexes the table. February has 29 days in
// 2024 and 2000, but 28 in 1900.
int DaysIn(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool Recording::Load(const std::string& path, std::string& error) {
  std::string text;
  if (!Files::ReadAllText(path, text, error)) return false;
  return Parse(text, path, error);
}

// The path serves only to begin the error message. Problems are reported either through bad or by
// a DataError, which the catch below turns into the same kind of message, and in both cases this
// object keeps its former contents.
bool Recording::Parse(const std::string& text, const std::string& path, std::string& error) {
  auto bad = [&](const std::string& what) {
    error = path + ": " + what;
    return false;
  };
  json j;
  std::string problem;
  if (!ParseJson(text, j, problem, true)) return bad("not a lanecat recording (" + problem + ")");
  if (!j.is_object() || !j.contains("lanecat") || j["lanecat"] != "replay")
    return bad("not a lanecat recording");
  // What is read goes into a fresh record, which replaces this one only once all of it holds.
  Recording r;
  try {
    // Checked before the other fields, so a file in another format is reported as such and not as
    // one with a missing or odd field.
    if (As<int64_t>(Need(j, "version"), "version") != 1)
      return bad("a recording of another version (version " + j["version"].dump() + ")");
    if (auto it = j.find("madeWith"); it != j.end()) {
      r.start.madeWith = As<std::string>(*it, "madeWith");
      if (r.start.madeWith.size() > 4096) throw DataError("madeWith: longer than 4096 bytes");
    }
    r.start.seed = As<uint64_t>(Need(j, "seed"), "seed");
    r.start.content = As<std::string>(Need(j, "content"), "content");
    if (!IsHex(r.start.content, 1, 64))
      throw DataError("content: expected a content hash (hexadecimal digits)");
    const json& save = Need(j, "save");
    r.start.hasSave = !save.is_null();
    if (r.start.hasSave) r.start.save = As<std::string>(save, "save");

    const json& c = Need(j, "clock");
    if (!c.is_array() || c.size() != 6)
      throw DataError("clock: expected [year, month, day, hour, minute, second]");
    DateTime& t = r.start.clock;
    t.year = AsIn(c[0], "clock[0] (year)", 1, 9999);
    t.month = AsIn(c[1], "clock[1] (month)", 1, 12);
    // Depends on the year and month having been range-checked above: for February 2023 the highest
    // day accepted is 28.
    t.day = AsIn(c[2], "clock[2] (day)", 1, DaysIn(t.year, t.month));
    t.hour = AsIn(c[3], "clock[3] (hour)", 0, 23);
    t.minute = AsIn(c[4], "clock[4] (minute)", 0, 59);
    t.second = AsIn(c[5], "clock[5] (second)", 0, 59);

    r.start.scene = As<std::string>(Need(j, "scene"), "scene");
    if (!IsSceneKey(r.start.scene))
      throw DataError("scene: expected a scene's key (letters, digits, _, - and :), got \"" +
                      r.start.scene.substr(0, 64) + "\"");
    r.start.invulnerable = As<bool>(Need(j, "invulnerable"), "invulnerable");
    r.keyboard = As<bool>(Need(j, "keyboard"), "keyboard");
    r.developerKeys = As<bool>(Need(j, "developerKeys"), "developerKeys");
    r.frames = AsIn<int64_t>(Need(j, "frames"), "frames", 0, kMaxFrames);

    const json& times = Need(j, "frameTimes");
    if (!times.is_array()) json_detail::Fail("frameTimes", "a list", times);
    int64_t covered = 0;
    for (size_t i = 0; i < times.size(); ++i) {
      const std::string at = "frameTimes[" + std::to_string(i) + "]";
      const json& run = times[i];
      if (!run.is_array() || run.size() != 2) throw DataError(at + ": expected [seconds, frames]");
      // A frame's length as the engine counts it: never more than after a stall.
      const float dt = AsIn(run[0], at + "[0] (seconds)", 0.0f, Time::kMaxFrameTime);
      // The limit is what remains of the total: with 100 frames and a first run of 60, the next
      // may have at most 40. The sum therefore cannot pass r.frames or overflow, and a further run
      // after full coverage has no valid length.
      const int64_t n = AsIn<int64_t>(run[1], at + "[1] (frames)", 1, r.frames - covered);
      covered += n;
      r.frameTimes.push_back({dt, n});
      // Running totals for FrameTime's binary search: runs of 60 and 40 give 60 and 100. They rise
      // strictly because a run has at least one frame.
      r.frameEnds_.push_back(covered);
    }
    // Too many frames were ruled out in the loop, so this catches runs that end short.
    if (covered != r.frames)
      return bad("\"frameTimes\" do not cover the frames (" + std::to_string(covered) + " of " +
                 std::to_string(r.frames) + ")");

    const json& hashes = Need(j, "hashes");
    if (!hashes.is_array()) json_detail::Fail("hashes", "a list", hashes);
    int64_t last = -1;
    for (size_t i = 0; i < hashes.size(); ++i) {
      const std::string at = "hashes[" + std::to_string(i) + "]";
      const json& h = hashes[i];
      if (!h.is_array() || h.size() != 2) throw DataError(at + ": expected [frame, hash]");
      // Frames must rise strictly, from 0 at the earliest. The replay walks this list with a
      // single cursor and would wait forever at an entry whose frame had already passed.
      const int64_t f = AsIn<int64_t>(h[0], at + "[0] (frame)", last + 1, r.frames);
      std::string hash = As<std::string>(h[1], at + "[1]");
      if (!IsHex(hash, 16, 16)) throw DataError(at + "[1]: expected a state hash (16 hex digits)");
      r.hashes.push_back({f, std::move(hash)});
      last = f;
    }
    r.finalHash = As<std::string>(Need(j, "final"), "final");
    if (!IsHex(r.finalHash, 16, 16))
      throw DataError("final: expected a state hash (16 hex digits)");
    if (!r.events.FromJson(Need(j, "events"), problem, r.frames)) return bad(problem);
  } catch (const DataError& e) {
    return bad(e.what());
  }
  *this = std::move(r);
  return true;
}

// Finds the first run whose end lies beyond the frame. With ends 60 and 100, frame 59 is in the
// first run, 60 in the second, and 100 is past the recording and gets 1/60. A negative frame would
// land in the first run, hence the explicit test.
float Recording::FrameTime(int64_t frame) const {
  auto it = std::upper_bound(frameEnds_.begin(), frameEnds_.end(), frame);
  return frame >= 0 && it != frameEnds_.end() ? frameTimes[size_t(it - frameEnds_.begin())].first
                                              : 1.0f / 60.0f;
}

// Replay ----------------------------------------------------------------------------------------

ReplayBackend::ReplayBackend(std::unique_ptr<Backend> inner, Recording& recording)
    : BackendWrapper(std::move(inner)), rec_(recording) {}

bool ReplayBackend::Start(std::string& error) {
  if (!inner_->Start(error)) return false;
  // Set after the inner start because a backend may report a keyboard of its own there, as the
  // desktop one does, and the recorded value has to win.
  Input::Get().SetKeyboard(rec_.keyboard);
  Input::Get().SetDeveloperKeys(rec_.developerKeys);
  // Said before it plays: a run of other content goes its own way, and may do so late.
  content_ = ContentHash();
  if (content_ != rec_.start.content)
    std::fprintf(stderr,
                 "replay: this recording was made with other content (another version of the "
                 "game's assets: %s, these are %s); it may not play as it was recorded\n",
                 rec_.start.content.c_str(), content_.c_str());
  return true;
}

// The inner call is made for its waiting alone; its result is dropped. Without a window there is
// nothing to watch, so the replay runs as fast as it can.
float ReplayBackend::FrameSeconds() {
  // A window still paces itself; the game runs on the recorded times.
  if (inner_->HasWindow()) inner_->FrameSeconds();
  return rec_.FrameTime(Time::Get().frameCount);  // the frame about to run, from 0
}

bool ReplayBackend::Done() const { return Time::Get().frameCount >= rec_.frames; }

bool ReplayBackend::PollEvents() {
  Input& input = Input::Get();
  // The backend's own input is read and dropped: only the recorded input reaches the game.
  const Input recorded = input;
  // A quit request still gets through by the return value, although whatever the poll did to Input
  // is undone on the next line.
  const bool go = inner_->PollEvents();
  input = recorded;

  const int64_t f = Time::Get().frameCount;
  rec_.events.Apply(input, f, true);

  // Comparison ends at the first mismatch, since later states would differ as a consequence. If
  // 120 agreed and 180 does not, the runs parted somewhere in between, and the message names
  // second 3.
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

// Call it once, after Start: it relies on the content hash taken there and builds its message up
// in mismatch_ itself. Other content alone is no failure; if the hashes agree it is just noted.
std::string ReplayBackend::Finish() {
  const bool other = content_ != rec_.start.content;
  const std::string note =
      other ? " (recorded with other content: " + rec_.start.content + ", now " + content_ + ")"
            : "";
  const std::string now = StateHash();
  // The frame count is part of the hash, so a replay closed before its last frame fails here even
  // if all went well until then.
  if (mismatch_.empty() && now != rec_.finalHash)
    mismatch_ = "the replay ends in another state than the recording: state hash " + now +
                ", recorded " + rec_.finalHash;
  if (!mismatch_.empty()) {
    // Other content is the likely cause, so it comes first.
    if (other)
      mismatch_ = "made with other content, the recording does not play as recorded: " + mismatch_;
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
  // A replay fills the run from the recording; a recording copies the run's start. With neither
  // path the run and the clock are left alone.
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
    // mkdtemp replaces the X's in place, so dir holds the real folder name afterwards.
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
  // No readable save is not an error: the reason is dropped and hasSave stays false. It is read
  // here, before play, so that it is the save the run starts from.
  start_.hasSave =
      Files::ReadAllText(Files::Join(run.dataDir, "GameSaveData.json"), start_.save, ignored);
  // The recorded run needs the pinned clock as well, or its times would not be those the replay
  // computes from the same start.
  PinClock(run.clock);
  return true;
}

// Call after Prepare, which decides the wrapper. The session keeps a plain pointer to it, so the
// returned backend must outlive the calls to Stop and Finish; a replay in turn refers to
// recording_, so the session must outlive that backend.
std::unique_ptr<Backend> RecordSession::Wrap(std::unique_ptr<Backend> inner) {
  if (replayWanted_) {
    auto b = std::make_unique<ReplayBackend>(std::move(inner), recording_);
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

// Ends a replay at its last frame or at the first mismatch. It stays false while recording or in
// ordinary play.
bool RecordSession::Stop() const {
  return replay_ && (replay_->Done() || !replay_->mismatch().empty());
}

int RecordSession::Finish(const char* program) {
  if (replay_) {
    // Must precede the reads of mismatch below, because the comparison of the final state happens
    // inside it and decides both the stream and the exit code.
    std::string verdict = replay_->Finish();
    std::fprintf(replay_->mismatch().empty() ? stdout : stderr, "%s: %s\n", program,
                 verdict.c_str());
    return replay_->mismatch().empty() ? 0 : 1;
  }
  if (record_) {
    std::string error;
    // The assets are hashed now, at the end of the run, whereas a replay hashes its own at the
    // start.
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

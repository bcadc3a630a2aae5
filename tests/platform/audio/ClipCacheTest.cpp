// Clips made when needed and kept on disk: loading a clip makes nothing; its samples, whether
// rendered, read back from the cache or made by the background worker (even while the game asks
// for the same clip), are the samples its recipe renders, sample for sample; a damaged entry or
// a changed recipe is rendered afresh.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipCache.h"
#include "platform/core/Files.h"

namespace lc {
namespace {

namespace fs = std::filesystem;

using Samples = std::pair<std::vector<float>, bool>;  // samples, seamless

class ClipCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("LANECAT_CACHE_DIR")) saved_ = old;
    folder_ = (fs::temp_directory_path() / ("lanecat-clip-cache-" + std::to_string(::getpid())))
                  .string();
    fs::remove_all(folder_);
    setenv("LANECAT_CACHE_DIR", folder_.c_str(), 1);
    std::string err;
    ASSERT_TRUE(Engine::Get().Init(nullptr, {}, err)) << err;
  }
  void TearDown() override {
    Engine::Get().Shutdown();
    fs::remove_all(folder_);
    if (saved_.empty())
      unsetenv("LANECAT_CACHE_DIR");
    else
      setenv("LANECAT_CACHE_DIR", saved_.c_str(), 1);
  }
  // Every clip of the game, loaded afresh (nothing made yet).
  static std::map<std::string, AudioClip*> LoadAll() {
    AssetStore::Get().Clear();
    std::map<std::string, AudioClip*> clips;
    for (const std::string& name : AssetStore::Get().List("Audios")) {
      clips[name] = AssetStore::Get().Find<AudioClip>("Audios", name);
      EXPECT_NE(clips[name], nullptr) << name;
    }
    return clips;
  }
  static std::map<std::string, Samples> SamplesOf(const std::map<std::string, AudioClip*>& clips) {
    std::map<std::string, Samples> out;
    for (const auto& [name, clip] : clips)
      if (clip) out[name] = {clip->samples(), clip->seamless()};
    return out;
  }
  // What each recipe renders, straight from the synthesiser.
  static std::map<std::string, Samples> Rendered() {
    std::map<std::string, Samples> out;
    for (const std::string& name : AssetStore::Get().List("Audios")) {
      json recipe;
      std::string err;
      EXPECT_TRUE(ReadJsonFile(AssetStore::Get().root() + "/Audios/" + name + ".json", recipe, err))
          << err;
      SynthResult r;
      EXPECT_TRUE(Synthesize(recipe, r, err)) << name << ": " << err;
      out[name] = {std::move(r.samples), r.seamless};
    }
    return out;
  }
  static void ExpectSame(const std::map<std::string, Samples>& a,
                         const std::map<std::string, Samples>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, clip] : a) {
      const Samples& other = b.at(name);
      EXPECT_EQ(clip.second, other.second) << name;
      EXPECT_TRUE(clip.first == other.first) << name << ": samples differ";
    }
  }
  size_t Entries() const {
    std::error_code ec;
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder_, ec)) n += e.is_regular_file() ? 1 : 0;
    return n;
  }
  std::string folder_, saved_;
};

TEST_F(ClipCacheTest, ACachedClipIsTheRenderedClipAndADamagedEntryIsRenderedAgain) {
  const auto rendered = Rendered();
  ASSERT_FALSE(rendered.empty());
  ExpectSame(rendered, SamplesOf(LoadAll()));
  std::vector<fs::path> entries;
  for (const auto& e : fs::directory_iterator(folder_)) entries.push_back(e.path());
  EXPECT_EQ(entries.size(), rendered.size()) << "one entry per clip";
  ExpectSame(rendered, SamplesOf(LoadAll()));

  // Cut every entry short: each reads as missing and its clip is rendered again, the same.
  for (const fs::path& p : entries) fs::resize_file(p, fs::file_size(p) / 2);
  ExpectSame(rendered, SamplesOf(LoadAll()));
  for (const fs::path& p : entries) EXPECT_GT(fs::file_size(p), 17u) << "written again whole";
}

// Loading knows each clip's length from its recipe and makes nothing: no entry is read or
// written until the samples are asked for, and then they fill exactly that length.
TEST_F(ClipCacheTest, LoadingMakesNothingAndTheLengthIsKnownBeforeTheSamples) {
  const auto clips = LoadAll();
  std::map<std::string, float> lengths;
  for (const auto& [name, clip] : clips) {
    EXPECT_FALSE(clip->ready()) << name;
    EXPECT_GT(clip->length(), 0.0f) << name;
    lengths[name] = clip->length();
  }
  EXPECT_EQ(Entries(), 0u) << "loading wrote clips";
  for (const auto& [name, clip] : clips) {
    EXPECT_EQ(clip->samples().size(), clip->sampleCount()) << name;
    EXPECT_EQ(clip->length(), lengths[name]) << name;
  }
  EXPECT_EQ(Entries(), clips.size());
}

// The worker makes clips in the order given while the game asks for the last of them, for one
// in the middle and again for the first: each is made once, by whoever comes first, and every
// clip is the rendered clip. Without a sound device the worker makes nothing.
TEST_F(ClipCacheTest, ClipsAskedForWhileTheWorkerMakesThemAreTheRenderedClips) {
  const auto rendered = Rendered();
  for (bool cached : {false, true}) {
    SCOPED_TRACE(cached ? "from the cache" : "rendered");
    if (!cached) fs::remove_all(folder_);
    const auto clips = LoadAll();
    std::vector<const AudioClip*> order;
    for (const auto& [name, clip] : clips) order.push_back(clip);
    AudioSystem& audio = Engine::Get().System<AudioSystem>();
    audio.PrepareClipsInBackground(order);
    audio.WaitForPreparedClips();
    EXPECT_FALSE(order.front()->ready()) << "made without a device to play it";

    ASSERT_TRUE(audio.OpenDevice());
    audio.PrepareClipsInBackground(order);
    const AudioClip& last = *order.back();
    const AudioClip& middle = *order[order.size() / 2];
    EXPECT_TRUE(last.samples() == rendered.at(last.name()).first);
    EXPECT_TRUE(middle.samples() == rendered.at(middle.name()).first);
    EXPECT_TRUE(order.front()->samples() == rendered.at(order.front()->name()).first);
    audio.WaitForPreparedClips();
    for (const AudioClip* clip : order) EXPECT_TRUE(clip->ready()) << clip->name();
    ExpectSame(rendered, SamplesOf(clips));
    audio.CloseDevice();
  }
}

// A clip the worker has not finished when the engine shuts down is not left half made: the
// shutdown waits, and the work still holds what it needs after the clip has gone.
TEST_F(ClipCacheTest, WorkOutlivesItsClipAndShutdownWaitsForTheWorker) {
  auto clips = LoadAll();
  const AudioClip* music = clips.at("BGM花田曼波波波");
  auto work = music->PrepareWork();
  std::vector<const AudioClip*> order;
  for (const auto& [name, clip] : clips) order.push_back(clip);
  AudioSystem& audio = Engine::Get().System<AudioSystem>();
  ASSERT_TRUE(audio.OpenDevice());
  audio.PrepareClipsInBackground(order);
  Engine::Get().Shutdown();  // joins the worker, then forgets every clip
  // The clip is gone; its work runs on what it shares.
  work(std::numeric_limits<double>::infinity());
  std::string text, err;
  ASSERT_TRUE(Files::ReadAllText(AssetStore::Get().root() + "/Audios/BGM花田曼波波波.json", text, err));
  EXPECT_TRUE(fs::exists(ClipCache::EntryPath(ClipCache::Key(text)))) << "the music was not made";
  ASSERT_TRUE(Engine::Get().Init(nullptr, {}, err)) << err;
}

TEST_F(ClipCacheTest, AChangedRecipeIsFiledApart) {
  const std::string recipe = R"({"voices": [{"wave": "sine", "pitch": 440, "length": 0.1}]})";
  EXPECT_EQ(ClipCache::Key(recipe), ClipCache::Key(recipe));
  EXPECT_NE(ClipCache::Key(recipe), ClipCache::Key(recipe + " "));
  EXPECT_NE(ClipCache::EntryPath(ClipCache::Key(recipe)),
            ClipCache::EntryPath(ClipCache::Key(recipe + " ")));
  SynthResult none;
  EXPECT_FALSE(ClipCache::Read(ClipCache::EntryPath(ClipCache::Key(recipe)), none));
}

}  // namespace
}  // namespace lc

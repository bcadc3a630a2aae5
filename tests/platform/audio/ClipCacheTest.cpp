// Clips kept on disk: a clip read back from the cache is the clip its recipe renders, sample
// for sample; a damaged entry or a changed recipe is rendered afresh.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipCache.h"

namespace lc {
namespace {

namespace fs = std::filesystem;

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
  // Every clip of the game, loaded afresh.
  std::map<std::string, AudioClip> LoadAll() {
    AssetStore::Get().Clear();
    std::map<std::string, AudioClip> clips;
    for (const std::string& name : AssetStore::Get().List("Audios")) {
      auto* clip = AssetStore::Get().Find<AudioClip>("Audios", name);
      EXPECT_NE(clip, nullptr) << name;
      if (clip) {
        clips[name].samples = clip->samples;
        clips[name].seamless = clip->seamless;
      }
    }
    return clips;
  }
  static void ExpectSame(const std::map<std::string, AudioClip>& a,
                         const std::map<std::string, AudioClip>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, clip] : a) {
      const AudioClip& other = b.at(name);
      EXPECT_EQ(clip.seamless, other.seamless) << name;
      EXPECT_TRUE(clip.samples == other.samples) << name << ": samples differ";
    }
  }
  std::string folder_, saved_;
};

TEST_F(ClipCacheTest, ACachedClipIsTheRenderedClipAndADamagedEntryIsRenderedAgain) {
  const auto rendered = LoadAll();
  ASSERT_FALSE(rendered.empty());
  std::vector<fs::path> entries;
  for (const auto& e : fs::directory_iterator(folder_)) entries.push_back(e.path());
  EXPECT_EQ(entries.size(), rendered.size()) << "one entry per clip";
  ExpectSame(rendered, LoadAll());

  // Cut every entry short: each reads as missing and its clip is rendered again, the same.
  for (const fs::path& p : entries) fs::resize_file(p, fs::file_size(p) / 2);
  ExpectSame(rendered, LoadAll());
  for (const fs::path& p : entries) EXPECT_GT(fs::file_size(p), 17u) << "written again whole";
}

TEST_F(ClipCacheTest, AChangedRecipeIsFiledApart) {
  const std::string recipe = R"({"voices": [{"wave": "sine", "pitch": 440, "length": 0.1}]})";
  EXPECT_EQ(ClipCache::Key(recipe), ClipCache::Key(recipe));
  EXPECT_NE(ClipCache::Key(recipe), ClipCache::Key(recipe + " "));
  SynthResult none;
  EXPECT_FALSE(ClipCache::Read(ClipCache::Key(recipe), none));
}

}  // namespace
}  // namespace lc

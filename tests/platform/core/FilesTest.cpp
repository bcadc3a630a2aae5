// Whole-file writes as the save uses them: atomic replacement, and two writers on one folder
// (two copies of the game on one data folder) never letting a reader see an empty or torn file.
#include "platform/core/Files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace lc {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = (std::filesystem::temp_directory_path() /
              ("lanecat-files-" + std::to_string(::getpid())))
                 .string();
    std::filesystem::remove_all(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string folder;
};

TEST_F(FilesTest, TwoWritersOnOneFolderNeverLeaveAReaderAnEmptyOrTornFile) {
  const std::string path = Files::Join(folder, "GameSaveData.json");
  // Texts of different lengths, so that a mix of the two or a cut shows.
  const std::string texts[2] = {std::string(3000, 'a') + "\n", std::string(700, 'b') + "\n"};
  std::string error;
  ASSERT_TRUE(Files::WriteAllText(path, texts[0], error)) << error;

  std::atomic<int> writing{2};
  std::atomic<int> failedWrites{0};
  auto writer = [&](const std::string& text) {
    std::string err;
    for (int i = 0; i < 150; ++i)
      if (!Files::WriteAllText(path, text, err)) ++failedWrites;
    --writing;
  };
  std::thread a(writer, texts[0]), b(writer, texts[1]);
  int reads = 0, bad = 0;
  std::string seenBad;
  while (writing > 0) {
    std::string text, err;
    ++reads;
    if (!Files::ReadAllText(path, text, err) || (text != texts[0] && text != texts[1])) {
      ++bad;
      seenBad = text.size() < 40 ? text : text.substr(0, 40) + "...";
    }
  }
  a.join();
  b.join();
  EXPECT_EQ(failedWrites, 0);
  EXPECT_EQ(bad, 0) << "of " << reads << " reads, e.g. \"" << seenBad << "\"";
  // Nothing is left beside the save.
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"GameSaveData.json"});
}

TEST_F(FilesTest, AFileLargerThanTheLimitIsRefusedUnread) {
  const std::string path = Files::Join(folder, "big.json");
  std::string error;
  ASSERT_TRUE(Files::WriteAllText(path, std::string(2048, 'x'), error)) << error;
  std::string text = "untouched";
  EXPECT_FALSE(Files::ReadAllText(path, text, error, 1024));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_EQ(text, "untouched");
  EXPECT_TRUE(Files::ReadAllText(path, text, error, 2048)) << error;
  EXPECT_EQ(text.size(), 2048u);
}

}  // namespace
}  // namespace lc

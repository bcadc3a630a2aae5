// SaveInfo: the persisted player record (money, best score, finished runs, owned and selected
// skins, language and display settings), stored whole as the JSON file "GameSaveData.json".
// The file's keys are the fields from currentSkinId to language, in that order, pretty-printed,
// floats in the shortest text that reads back to the same 32-bit float. lastLoginTime stays in
// memory only. A damaged value never costs the rest of the record: it alone falls back to its
// default. InfoMgr owns the one record; other code reads the display fields directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Language.h"
#include "platform/core/Clock.h"

struct SaveInfo {
  std::string currentSkinId = "Cat000";
  std::vector<std::string> unlockSkinId{"Cat000"};
  std::string currentDogSkinID = "Dog001";
  std::vector<std::string> unlockDogSkinList{"Dog001"};
  float Money = 100;
  float bestScore = 0;  ///< metres
  int32_t playTimes = 0;
  int32_t screenOrientation = 3;  ///< 3 landscape (turned counter-clockwise), 1 portrait
  bool cameraIsOrthographic = false;
  float fieldOfView = 25;       ///< degrees, perspective camera
  float orthographicSize = 14;  ///< metres, half height of the orthographic view
  bool isMute = false;          ///< sounds of the play scene only
  float minOrthographicSize = 10;
  float maxOrthographicSize = 18;
  float minPerspectiveSize = 15;
  float maxPerspectiveSize = 30;
  Language language = Language::简体中文;
  /// Time of the last daily-mission check; never written to the file.
  lc::DateTime lastLoginTime = lc::DateTime::MinValue();

  /// A record with the defaults; logs "新建存档".
  static SaveInfo NewRecord();

  float GetBestScore() const { return bestScore; }
  void SetBestScore(float score) { bestScore = score; }
  float GetMoney() const { return Money; }
  void SetMoney(float money) { Money = money; }
  bool HaveEnoughMoney(float money) const { return money <= Money; }
  void AddMoney(float money) { Money += money; }
  /// No check against going below zero: callers ask HaveEnoughMoney first.
  void CostMoney(float money) { Money -= money; }
  /// Appends an id not yet owned (information line); an owned id logs an error line instead.
  void UnlockCatSkin(const std::string& skinId);
  void UnlockDogSkin(const std::string& skinId);
  /// No check that the skin is owned.
  void SelectCatSkin(const std::string& id) { currentSkinId = id; }
  void SelectDogSkin(const std::string& id) { currentDogSkinID = id; }
  /// 0 not owned, 1 owned, 2 owned and selected.
  int CheckCatSkinStatus(const std::string& id) const;
  int CheckDogSkinStatus(const std::string& id) const;
  void SetLanguage(Language value) { language = value; }
  Language GetLanguage() const { return language; }
  int32_t GetPlayTimes() const { return playTimes; }
  /// Adds one finished run, whatever `time` is; stays at the largest count once there.
  void AddPlayTimes(int32_t time);

  /// The file's name inside the persistent data folder.
  static constexpr const char* kFileName = "GameSaveData.json";

  /// The file's text. A number the file could not hold or the game cannot use (not finite, out
  /// of its field's range) is written as its field's default, with an error line naming it.
  std::string ToJson() const;
  /// Parses a file's text, field by field: a key missing from it keeps its default, and so
  /// does a value of the wrong type or out of its field's range (one error line naming `file`,
  /// the key and the reason); a run count too large to hold stays at the largest; list entries
  /// that are not strings are left out. Keys it does not know are ignored. False, with the
  /// parser's message in `error`, only when the text is not JSON or not an object.
  static bool FromJson(const std::string& text, SaveInfo& out, std::string& error,
                       const std::string& file = kFileName);
};

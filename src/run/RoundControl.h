// RoundControl: the run controller of the play scene. It lays the endless lane stream (six
// clear grass lanes at the start, then one weighted block of lanes whenever the cat's look-ahead
// passes the end of what has been laid), keeps the score and the difficulty tier, switches the
// road background sound, spawns dogs in ground areas and runs the cat-tree event. Lanes recycle
// themselves and leave its `lines` when they do.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "common/DifficultInfo.h"
#include "platform/core/Component.h"
#include "platform/tasks/Task.h"
#include "roles/RunStream.h"

class AudioBoy;
class LineBase;
class RunArea;
class RunCat;
class RunDog;

class RoundControl : public lc::Component, public RunStream {
 public:
  /// The run controller of the current play scene.
  static lc::Ref<RoundControl> Instance;

  RoundControl();

  lc::Ref<RunCat> Cat;                        ///< the player's cat, made by Init
  lc::Ref<lc::GameObject> TestCube;           ///< marker moved to the cat every frame (scene)
  lc::Ref<lc::GameObject> RoadContent;        ///< parent of new dogs (scene)
  lc::Ref<AudioBoy> CarLineAB;                ///< the playing road background sound
  int PrePosNum = 40;                         ///< look-ahead beyond the cat's z, metres (scene)
  std::vector<lc::Ref<LineBase>> lines;       ///< live lanes, oldest first
  DifficultInfo* CurrentDifficult = nullptr;  ///< one of the five tiers below
  DifficultInfo Easy, Middle, Hard, NightMare, ISeeYou;
  bool isActive = false;             ///< a run is in progress
  float PlayerForwardDistance = 0;   ///< cat z + PrePosNum, metres
  float CurrentBoradDistance = -16;  ///< far edge of the laid stream, metres (scene)
  float playScore = 0;               ///< furthest cat z reached, less 5
  std::vector<std::string> mapTypeList;
  std::vector<float> mapWeight;
  std::vector<std::string> roundMapList;
  int GrassNum = 0;  ///< grass lanes laid so far; its parity picks the grass template
  int minCarLineWidth = 4, maxCarlineWidth = 12;
  int minTrainLineWidth = 1, maxTrainLineWidth = 5;
  int minGrassLineWidth = 1, maxGrassLineWidth = 5;
  int minRiverLineWidth = 2, maxRiverLineWidth = 6;  ///< upper bound never drawn
  int minGroundWidth = 2, maxGroundWidth = 4;
  std::string lastmap;  ///< the previous block: "CarLine", "TrainRoad", "River", "Ground" or
                        ///< the last grass template laid

  // Dogs and the cat-tree event.
  std::vector<lc::Ref<RunDog>> DogList;  ///< live dogs, in spawn order
  lc::Ref<RunArea> currentArea;          ///< the ground area the cat is in
  float createDogDelayTimer = 0;         ///< seconds until the next dog may spawn
  float MaoPaJiaTimer = 0;               ///< seconds left of the cat-tree event
  float boomInterval = 0.5f;             ///< seconds between the event's blasts
  int num = 0;                           ///< dogs made so far; names them

  /// "GrassLine02" when GrassNum is odd, otherwise "GrassLine01".
  const std::string& GrassName() const;

  /// Becomes the instance and creates the cat of the selected skin under this object.
  void Init();
  /// Lays the six starting lanes, revives the cat and starts the dog and distance tasks.
  void StartGame();
  /// Lays one block of lanes drawn by weight.
  void AddMap();
  /// A block kind drawn by mapWeight.
  std::string GetMapName();
  /// Lays one lane of template `map` at CurrentBoradDistance. Returns nullptr and lays nothing
  /// when the pools cannot supply it (they log the name) or it carries no lane.
  LineBase* CreateLine(const std::string& map, bool withItem);
  void RemoveLineFromList(LineBase* line);

  /// The distance task: grows the stream, raises the score, picks the tier, switches the road
  /// sound; once per frame while the run is on and the cat lives.
  lc::Task FreshDistance();
  /// Picks CurrentDifficult from playScore and shows its name.
  void FreshDifficultInfo();

  void SetCurrentArea(RunArea* area);
  lc::Task CreateDogTask();
  void CreateDog(const glm::vec3& pos);
  RunDog* GetDog();
  void RemoveDogFromList(RunDog* dog);
  /// Blows away every live dog closer than `distance` metres to `pos`.
  void BoomAllDog(float distance, const glm::vec3& pos);
  void CreateMaoPaJiaPs(const glm::vec3& pos);
  void StartMaoPaJiaTimer(float timer, const glm::vec3& pos);
  lc::Task MaoPaJiaTask(float timer, glm::vec3 pos);
  lc::Task MaoPaJiaTask(glm::vec3 pos);
  void PlayCarlineBGM();
  void StopCarLineBGM();

  void OnDestroy() override;

  // The run as its world sees it (RunStream).
  const DifficultInfo* TierInForce() const override { return CurrentDifficult; }
  RunCat* TheCat() const override;
  lc::Component* LastLaidLane() const override;
  size_t LaneCount() const override { return lines.size(); }
  lc::Component* LaneAt(size_t i) const override;
  void CatEntersArea(const lc::GameObject& volume) override;
  void CatLeavesArea() override { SetCurrentArea(nullptr); }
  void LaneLeaves(lc::Component& lane) override;
  void DogLeaves(RunDog& dog) override { RemoveDogFromList(&dog); }
  size_t DogPlace(const RunDog& dog) const override;
  void CatTree(const glm::vec3& pos, float distance, float seconds) override;

 private:
  void LayGrass();
  bool HasRoadLane() const;
};

// CatControl: the player's cat. It turns the steering stick into motion of the cat's rigid body,
// runs power (stamina) and hunger, probes the ground each physics step for water and things to
// ride, runs the timed effects (hiss, flight, confusion, slowing, mung beans, its idle voice),
// reacts to what its hit box, climb sensor and body touch, and ends the run by one of its deaths.
// One cat serves one run; the skeletal skin Cat_MaoDie derives from it to map body animations.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "cat/CatAnimationEnum.h"
#include "platform/animation/Tween.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Task.h"
#include "roles/CatTarget.h"

class AudioBoy;
class Biter;
class CatHunter;
class ColliderInfoSender;
class Ji;
class River;
namespace lc {
class Animator;
class AudioSource;
class Collider;
class Image;
class Joystick;
class MeshRenderer;
struct Collision;
}  // namespace lc

class CatControl : public CatTarget {
 public:
  CatControl();

  // Template references and tuning (set on the skin's template, never by the game) -------------
  lc::Ref<lc::Joystick> MoveStick;                  ///< the play scene's stick, taken at Born
  lc::Ref<lc::Animator> bodyAnima;                  ///< body state machine
  lc::Ref<lc::AudioSource> HaQiSound;               ///< plays the hiss clip
  lc::Ref<lc::Rigidbody> rb;                        ///< fetched at Born
  lc::Ref<ColliderInfoSender> TriggerInfo;          ///< relay of the hit box ("CatBox")
  glm::vec4 BlackMaterial{0.05f, 0.05f, 0.05f, 1};  ///< body colour after electrocution
  std::vector<lc::Ref<lc::MeshRenderer>> BodyMeshes;
  std::vector<std::string> CatVoiceList;  ///< idle voice clips
  float rotateSpeed = 12;                 ///< turn factor per second
  float moveSpeed = 5;                    ///< walking speed, m/s
  float accelateSpeed = 9;                ///< running speed, m/s
  bool acclerate = false;                 ///< ran in the last moving frame
  bool eatLvDou = false;
  bool InFly = false;
  bool InDash = false;
  bool InAnima = false;  ///< scripted move (the rise); blocks control
  float DefaultMaxPower = 100;
  float currentMaxPower = 100;
  float maxExtraPower = 50;
  float extraPower = 0;  ///< from items only; never regenerates
  float power = 100;
  float PowerCostInRun = 20;      ///< per second of running
  float PowerLoseInWater = 10;    ///< per second in water
  float PowerRegainDelay = 1;     ///< seconds before regain, some power left
  float PowerRunOutDelay = 2.5f;  ///< seconds before regain, nothing left
  float PowerRegainSpeed = 25;    ///< per second
  float PowerRegainDelayTimer = 0;
  float PowerCost_Haqi = 15;
  float currentHungry = 0;  ///< 0..; 100 starves
  float HungryGain = 0.5f;  ///< per second on land
  float HungryGainInWater = 1.5f;
  float HungryGainInDash = 0.5f;    ///< added per second while acclerate
  float DashSpeed = 60;             ///< velocity added per second of dash (plus the speed)
  float DashTime = 0.35f;           ///< seconds
  lc::Ref<lc::GameObject> TrailPS;  ///< dash trail; may be absent
  lc::Ref<lc::GameObject> myBody;   ///< visible body, moved into a biter's mouth at death

  // Life ---------------------------------------------------------------------------------------
  lc::CancellationTokenSource cts;  ///< one per life; cancelled at death
  bool inWater = false;
  bool InConfuse = false;
  bool InShit = false;
  lc::Ref<AudioBoy> SpeakBoy;  ///< the current voice line
  glm::vec3 moveDirect{0};
  bool TryAcclerate = false;     ///< the run button is held
  lc::Ref<lc::Transform> horse;  ///< what the cat rides
  lc::Ref<River> CurrentRiver;  ///< the river whose water the cat swims in
  float PushPower = 120;
  lc::ForceMode PushMode = lc::ForceMode::Force;
  lc::Tween tween;  ///< the running rise tween (killed by death)
  lc::Ref<lc::Image> HaQiCDFill;
  float haQiCDTimer = 0;
  lc::Ref<lc::GameObject> RisePs;
  float confuseTimer = 0, shitTimer = 0;
  lc::Ref<lc::GameObject> Mask;
  lc::Ref<lc::GameObject> DebuffPs;
  float flyiTimer = 0;
  lc::Ref<lc::GameObject> LvDouPs;
  float LvDouTimer = 0;
  bool isKonckingOut = false;
  float DashTimer = 0;
  glm::vec3 DashDirect{0, 0, 1};
  lc::Ref<lc::Transform> JiPos;  ///< where a carried chicken sits
  lc::Ref<::Ji> Ji;              ///< the carried chicken
  lc::Ref<ColliderInfoSender> ClimbInfoSender;

  // Queries ------------------------------------------------------------------------------------
  /// m/s by the speed table: running and boosts first.
  float currentSpeed() const;
  bool InControl() const { return !InDash && !InAnima; }
  bool IsInDash() const override { return InDash; }
  float GetMaxPower() const { return currentMaxPower; }
  bool IsAcclerate() const { return acclerate; }
  bool InWater() const { return inWater; }
  float GetPower() const { return power + extraPower; }

  // Life and controls --------------------------------------------------------------------------
  void Born() override;
  void ClickAcclerate(bool trueOrNot) { TryAcclerate = trueOrNot; }
  /// Starts a dash along the cat's forward axis, or re-arms a running one. Costs nothing.
  void Dash() override;
  /// Spends power, then extra power; false (and both emptied) when there is too little.
  bool CostPower(float _power);
  void AddPower(float addtion) override;
  void AddExtraPower(float addtion) override;
  void ReduceHungry(float reduce) override;
  void FreshMaxPower();
  void SetPowerRegainDelay();
  /// Switches the collision volume on the cat object itself.
  void SetBlockActive(bool active);
  void IntoWater(bool trueOrNot) { inWater = trueOrNot; }
  void CatchARider(lc::Transform& transform);
  void LeaveHose() override;
  bool IsRiding() const override { return bool(horse); }

  // Status effects -----------------------------------------------------------------------------
  bool canHaQi() const;
  void HaQi();
  void Rise() override;
  void GetInConfuse() override;
  void GetInShit() override;
  void EatLvDou() override;
  void ClearAllDebuff() override;
  void TakeMask(bool take);

  // Chicken ------------------------------------------------------------------------------------
  void GetJi(::Ji& ji) override;
  void DropJi() override;
  bool HaveJi() const override;
  ::Ji* CarriedJi() const override;
  void LoseJi() override;

  // Contacts and deaths ------------------------------------------------------------------------
  /// Developer switch for benchmarks and soak runs only: every death below is a no-op, so a run
  /// goes on for as long as it is driven. Never set by the game itself.
  static inline bool invulnerable = false;
  void OnTriggerInfo(ColliderInfoSender& sender, lc::Collider& other);
  void OnTriggerExitInfo(ColliderInfoSender& sender, lc::Collider& other);
  void OnClimbTriggerInfo(ColliderInfoSender& sender, lc::Collider& other);
  void OnCollisionEnter(const lc::Collision& collision) override;
  /// Ends the life with a label key of the death screen. Callers check isAlive first.
  void Dead(const std::string& reason);
  void Starve();
  void BeRunOver();
  void BeKnockFly(lc::Collider& other);
  void BeBiteByDog(CatHunter& dog);
  /// By an alligator, or by a hippo when the biter is tagged "HeMa".
  void BeBiteByAlligator(Biter& alligator) override;
  void BeKnockOut(glm::vec3 direct, bool up);
  /// Drowned; `rapids`: swept into the rapids at the river's edge, whatever power was left.
  void Sink(bool rapids = false);
  virtual void BeShock();

  // Animation ----------------------------------------------------------------------------------
  /// Maps a body animation request to what the skin shows. `T` is unused.
  virtual void SetAnimation(CatAnimationEnum animaEnum, bool T = true);
  /// The current state of layer 0 of bodyAnima has this name.
  bool IsCurrentAnimation(const std::string& name) const;

  // Tasks --------------------------------------------------------------------------------------
  lc::Task PowerRegain();
  lc::Task GoDash();
  lc::Task HaQiCd(float time);
  lc::Task FlyingTask(float time);
  lc::Task ConfuseTask(float time);
  lc::Task ShitTask(float time);
  lc::Task LvDou(float time);
  lc::Task CatSpeak();
  lc::Task knockOutTask(glm::vec3 v);

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 protected:
  /// Sets a trigger on bodyAnima, if any.
  void AnimaTrigger(const std::string& trigger);

 private:
  void ProbeGround();
  /// Lifts a cat held back by a lip of a few centimetres onto it (see the source).
  void StepOverLip();
  glm::vec3 lastStepPos_{0};  ///< the origin at the previous fixed step
  /// Metres from the cat's origin down to the bottom of its own body volume.
  float SoleDepth() const;
  /// `bed`: metres from the sole down to solid ground under the water, or < 0 if none seen.
  void ApplyWater(bool water, River* river, const glm::vec3& splashAt, float bed);
};

// The player's bindings: a key or pad button serves one action, the pad's A alone being shared
// by the hiss and the menus' Confirm, and every name the controls page shows reads back.
#include "platform/input/Bindings.h"

#include <gtest/gtest.h>

namespace lc {
namespace {

TEST(BindingsTest, AClashNamesTheActionHoldingTheKeyOrButtonAndOnlyThePadsAMayBeShared) {
  const Bindings b = Bindings::Defaults();
  EXPECT_EQ(b.KeyClash(' ', Action::Run), Action::Hiss);
  EXPECT_EQ(b.KeyClash('w', Action::Hiss), Action::Up);
  EXPECT_FALSE(b.KeyClash(' ', Action::Hiss)) << "its own key is no clash";
  EXPECT_FALSE(b.KeyClash('j', Action::Hiss));
  EXPECT_FALSE(b.PadClash(int(GamepadButton::A), Action::Confirm));
  EXPECT_FALSE(b.PadClash(int(GamepadButton::A), Action::Hiss));
  EXPECT_EQ(b.PadClash(int(GamepadButton::A), Action::Back), Action::Hiss);
  EXPECT_EQ(b.PadClash(int(GamepadButton::Start), Action::Back), Action::Menu);
  // The keyboard's Enter is the menus' only: Hiss may not take it.
  EXPECT_EQ(b.KeyClash('\r', Action::Hiss), Action::Confirm);
}

TEST(BindingsTest, EveryDefaultKeyActionAndPadButtonHasANameThatReadsBack) {
  const Bindings b = Bindings::Defaults();
  for (int i = 0; i < kActionCount; ++i) {
    const Action a = Action(i);
    EXPECT_EQ(ActionFromName(ActionName(a)), a);
    EXPECT_FALSE(b[a].keys.empty()) << ActionName(a);
    EXPECT_FALSE(b[a].pad.empty()) << ActionName(a);
    for (int k : b[a].keys) EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    for (int p : b[a].pad) EXPECT_EQ(PadButtonFromName(PadButtonName(p)), p) << PadButtonName(p);
  }
  EXPECT_EQ(KeyName(' '), "Space");
  EXPECT_EQ(PadButtonName(int(GamepadButton::RightTrigger)), "RT");
  EXPECT_FALSE(KeyFromName("NoSuchKey"));
  EXPECT_FALSE(PadButtonFromName("Z"));
  EXPECT_FALSE(ActionFromName("Jump"));
}

}  // namespace
}  // namespace lc

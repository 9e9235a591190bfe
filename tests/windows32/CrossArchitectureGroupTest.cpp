// The group segment shared by a 32-bit and a 64-bit process under the
// product's own name: this 32-bit program and group link helpers of both
// architectures meet in "Local\VelmarStratum". Other instances of the name
// (a module this program loads) may hold slots too, so nothing here assumes
// it made the segment.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "grouplink/SegmentLayout.h"
#include "grouplink/SharedSegment.h"
#include "tests/grouplink/HelperProcess.h"
#include "testsupport/LinkedInstance.h"

namespace {

using namespace segment_layout;

const char kProductSegment[] = "VelmarStratum";

std::string Command(const std::string& verb, int instance, int param, double value) {
  return verb + " " + std::to_string(instance) + " " + std::to_string(param) + " " + std::to_string(value);
}

// "slot S" -> S, or -2 for any other answer.
int SlotOf(const std::string& answer) {
  return answer.rfind("slot ", 0) == 0 ? std::stoi(answer.substr(5)) : -2;
}

TEST(CrossArchitectureGroup, BothSeeOneLayoutAndValuesTravelBothWays) {
  HelperProcess wide(WIN64_GROUPLINK_HELPER_PATH);
  const int wideSlot = SlotOf(wide.Ask(std::string("open ") + kProductSegment));
  ASSERT_GE(wideSlot, 0) << wide.StartError();
  ASSERT_EQ(wide.Ask(Command("set", 0, kGroup, 4)), "ok");  // "Group 4": group 3
  ASSERT_EQ(wide.Ask(Command("set", 0, kGainLevel, -13.25)), "ok");
  ASSERT_EQ(wide.Ask(Command("set", 0, kRmsWindowSize, 275)), "ok");

  // What the 64-bit process wrote, read field by field at this build's offsets.
  std::unique_ptr<SharedSegment> peek = OpenSegment(kProductSegment, kGroupDataSize);
  ASSERT_NE(peek, nullptr) << "header and data size as this build expects them";
  const uint8_t* data = SegmentData(peek.get());
  EXPECT_EQ(LoadI32(data, SlotOffset(wideSlot) + kSlotIdOffset), wideSlot);
  EXPECT_EQ(LoadI32(data, SlotOffset(wideSlot) + kSlotGroupOffset), 3);
  EXPECT_EQ(LoadU8(data, kGroupFlagsOffset + 3), 1);
  EXPECT_EQ(LoadF64(data, ValueOffset(3, kGainLevel)), -13.25);
  EXPECT_EQ(LoadF64(data, ValueOffset(3, kRmsWindowSize)), 275.0);
  EXPECT_EQ(LoadF64(data, ValueOffset(3, kGroup)), kNotShared) << "the selector is never shared";

  LinkedInstance here(kProductSegment);
  ASSERT_GE(here.link->Slot(), 0);
  EXPECT_NE(here.link->Slot(), wideSlot);
  EXPECT_EQ(LoadI32(data, SlotOffset(here.link->Slot()) + kSlotIdOffset), here.link->Slot());
  here.HostSets(kGroup, 4);  // joining publishes this member's values to the group
  ASSERT_EQ(wide.Ask("block 0"), "ok");
  EXPECT_EQ(wide.Ask("get 0 " + std::to_string(kGainLevel)), "0");

  ASSERT_EQ(wide.Ask(Command("set", 0, kPan, -40)), "ok");
  here.RunBlock();
  EXPECT_EQ(here.Value(kPan), -40.0);
  here.HostSets(kStereoWidth, 155);
  ASSERT_EQ(wide.Ask("block 0"), "ok");
  EXPECT_EQ(wide.Ask("get 0 " + std::to_string(kStereoWidth)), "155");
}

// A holder of either architecture dies holding two slots; while others keep
// the segment alive, an instance of the other architecture takes its first
// slot over and links with the survivors.
TEST(CrossArchitectureGroup, SlotsOfAKilledHolderAreTakenOverAcrossArchitectures) {
  struct Case {
    const char* victim;  // the holder that is killed
    bool wideVictim;
  };
  const Case cases[] = {{"64-bit holder", true}, {"32-bit holder", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.victim);
    LinkedInstance keeper(kProductSegment);  // keeps the segment alive throughout
    ASSERT_GE(keeper.link->Slot(), 0);
    keeper.HostSets(kGroup, 9);

    std::unique_ptr<HelperProcess> victim(c.wideVictim ? new HelperProcess(WIN64_GROUPLINK_HELPER_PATH)
                                                       : new HelperProcess());
    const int first = SlotOf(victim->Ask(std::string("open ") + kProductSegment));
    const int second = SlotOf(victim->Ask(std::string("open ") + kProductSegment));
    ASSERT_GE(first, 0) << victim->StartError();
    ASSERT_GT(second, first);
    ASSERT_EQ(victim->Ask(Command("set", 1, kGroup, 9)), "ok");
    victim->Kill();

    std::unique_ptr<SharedSegment> peek = OpenSegment(kProductSegment, kGroupDataSize);
    ASSERT_NE(peek, nullptr);
    ASSERT_EQ(LoadI32(SegmentData(peek.get()), SlotOffset(first) + kSlotIdOffset), first)
        << "the dead holder never freed its slot";

    if (c.wideVictim) {
      LinkedInstance next(kProductSegment);
      EXPECT_EQ(next.link->Slot(), first) << "its slot is taken over";
      next.HostSets(kGroup, 9);
      keeper.HostSets(kGainLevel, 4.5);
      next.RunBlock();
      EXPECT_EQ(next.Value(kGainLevel), 4.5);
    } else {
      HelperProcess wide(WIN64_GROUPLINK_HELPER_PATH);
      EXPECT_EQ(SlotOf(wide.Ask(std::string("open ") + kProductSegment)), first) << "its slot is taken over";
      EXPECT_EQ(SlotOf(wide.Ask(std::string("open ") + kProductSegment)), second);
      ASSERT_EQ(wide.Ask(Command("set", 0, kGroup, 9)), "ok");
      keeper.HostSets(kGainLevel, 4.5);
      ASSERT_EQ(wide.Ask("block 0"), "ok");
      EXPECT_EQ(wide.Ask("get 0 " + std::to_string(kGainLevel)), "4.5");
    }
  }
}

}  // namespace

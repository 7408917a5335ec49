// System metrics and colours of the configurable screen, and the recorded beeps.
#include "platform/win/metrics.h"

#include <gtest/gtest.h>

#include "platform/win/message_beep.h"
#include "platform/win/user.h"

namespace {

// Compares the metrics and colours of the simulated screen with fixed expected values, then
// changes them and checks that the defaults return. Several figures follow from others: 1024 less
// 30 gives the work area's bottom of 994, and less a caption of 19 the full-screen client height
// of 975. Screen, colours and recorded beeps are state outside any single test, so CScopedScreen
// puts the first two back and the beep record is cleared by hand.
TEST(Metrics, DefaultScreenAndWhatFollowsFromIt) {
  struct Case {
    const char* name;
    int index;
    int expected;
  };
  const Case cases[] = {
      {"screen width", SM_CXSCREEN, 1280},
      {"screen height", SM_CYSCREEN, 1024},
      {"full-screen client width", SM_CXFULLSCREEN, 1280},
      {"full-screen client height: work area less a caption", SM_CYFULLSCREEN, 1024 - 30 - 19},
      {"sizing frame", SM_CXFRAME, 4},
      {"sizing frame height", SM_CYFRAME, 4},
      {"caption", SM_CYCAPTION, 19},
      {"small caption", SM_CYSMCAPTION, 15},
      {"border", SM_CXBORDER, 1},
      {"dialog frame", SM_CXDLGFRAME, 3},
      {"unknown index", 9999, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetSystemMetrics(c.index), c.expected);
  }
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.right, 1280);
  EXPECT_EQ(work.bottom, 994);
}

TEST(Metrics, ScopedScreenChangesTheScreenAndPutsTheOldOneBack) {
  {
    CScopedScreen screen(SCREENCONFIG{800, 600, 0});
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    // The third field is 0 here, so only the caption is taken off: 600 - 19 = 581.
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 600 - 19);
    // A width of 0 is refused, and so is a third field as large as the height, which would leave
    // no work area. The refused calls must not disturb the current screen, as the check after them
    // shows.
    EXPECT_FALSE(SetScreenConfig(SCREENCONFIG{0, 600, 0}));
    EXPECT_FALSE(SetScreenConfig(SCREENCONFIG{800, 600, 600}));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  }
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
}

TEST(Metrics, SystemColoursOfTheStandardSchemeCanBeChanged) {
  CScopedScreen screen(SCREENCONFIG{});  // restores the standard colours when it ends
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  // An unknown index gives 0, the same value as black.
  EXPECT_EQ(GetSysColor(-1), 0u);
  const int index = COLOR_BTNFACE;
  const COLORREF grey = RGB(192, 192, 192);
  // SetSysColors takes a count and two parallel arrays; with a count of 1 the addresses of single
  // variables will do.
  EXPECT_TRUE(SetSysColors(1, &index, &grey));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), grey);
  const int bad = 99;
  EXPECT_FALSE(SetSysColors(1, &bad, &grey));
}

TEST(MessageBeep, EveryBeepIsRecordedInOrder) {
  // Drops beeps recorded earlier, since the record is shared and the comparison below is with the
  // complete list.
  ClearRecordedBeeps();
  MessageBeep(MB_ICONQUESTION);
  MessageBeep(1);
  MessageBeep(0xFFFFFFFF);
  // Values that name no standard sound, such as 1, are recorded exactly as passed.
  EXPECT_EQ(GetRecordedBeeps(), (std::vector<UINT>{MB_ICONQUESTION, 1, 0xFFFFFFFF}));
  ClearRecordedBeeps();
  EXPECT_TRUE(GetRecordedBeeps().empty());
}

}  // namespace

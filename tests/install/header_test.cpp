// The installed header against the module: declaring the nine exports from both the module's
// Exports.h and the host's tabrix.h in one translation unit fails to compile unless every type
// agrees; the pointer types and constants are checked against the module's own.
#include <gtest/gtest.h>

#include <type_traits>

#include "OptTopic/Tabrix/Exports.h"
#include "include/tabrix/tabrix.h"
#include "platform/win/message_ids.h"

namespace {

static_assert(std::is_same_v<TabrixWindow, HWND>);
static_assert(std::is_same_v<decltype(&::SetTQ), TABRIX_SETTQ_FN>);
static_assert(std::is_same_v<decltype(&::EditDatFile), TABRIX_EDITDATFILE_FN>);
static_assert(std::is_same_v<decltype(&::Answer), TABRIX_ANSWER_FN>);
static_assert(std::is_same_v<decltype(&::GetDesc), TABRIX_GETDESC_FN>);
static_assert(std::is_same_v<decltype(&::EnumTestInfo), TABRIX_ENUMTESTINFO_FN>);
static_assert(std::is_same_v<decltype(&::GetStuInfo), TABRIX_GETSTUINFO_FN>);
static_assert(std::is_same_v<decltype(&::ClearTest), TABRIX_CLEARTEST_FN>);
static_assert(std::is_same_v<decltype(&::GetResultFile), TABRIX_GETRESULTFILE_FN>);
static_assert(std::is_same_v<decltype(&::ClearBefExit), TABRIX_CLEARBEFEXIT_FN>);
static_assert(TABRIX_WM_NOTIFY == WM_USER + 1);

TEST(HostHeader, KindAndNotificationsAreTheModules) {
  short kind = 0;
  EXPECT_STREQ(GetDesc(&kind), "Excel");
  EXPECT_EQ(kind, TABRIX_MODULE_KIND);
  EXPECT_EQ(TABRIX_NOTIFY_WPARAM(TABRIX_EVENT_ANSWERED), 0x03000102u);
  EXPECT_EQ(TABRIX_NOTIFY_WPARAM(TABRIX_EVENT_TEST_RUN), 0xFE000102u);
  EXPECT_EQ(TABRIX_NOTIFY_EVENT(0x02000102u), unsigned{TABRIX_EVENT_SAVED_BACK});
}

}  // namespace

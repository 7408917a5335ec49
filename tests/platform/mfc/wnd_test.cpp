// CWnd and the controls on the headless window manager: binding from the first message,
// subclassing of predefined classes, clicks of push buttons, timers on the virtual clock,
// repainting marks and the rich edit view with its layout and objects.
#include <gtest/gtest.h>

#include <vector>

#include "platform/com/progid.h"
#include "platform/mfc/button.h"
#include "platform/mfc/rich_edit_view.h"
#include "platform/mfc/static_ctrl.h"
#include "platform/win/clock.h"
#include "platform/win/timer.h"

namespace {

constexpr RECT kRect{10, 20, 210, 120};

// A top-level window that logs the messages it gets and answers WM_CREATE with createResult.
class CLoggingWnd : public CWnd {
 public:
  BOOL CreateTop() {
    return CreateEx(0, AfxRegisterWndClass(0), "top", WS_POPUP, kRect, nullptr, 0);
  }
  std::vector<UINT> m_messages;
  std::vector<WPARAM> m_commands;
  HWND m_hCreatedAs = nullptr;
  LRESULT m_nCreateResult = 0;
  bool m_bPostNcDestroy = false;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    m_messages.push_back(msg);
    if (msg == WM_CREATE) {
      m_hCreatedAs = m_hWnd;
      return m_nCreateResult;
    }
    if (msg == WM_COMMAND) m_commands.push_back(wParam);
    return CWnd::WindowProc(msg, wParam, lParam);
  }
  void PostNcDestroy() override { m_bPostNcDestroy = true; }
};

bool Received(const CLoggingWnd& wnd, UINT msg) {
  for (UINT m : wnd.m_messages) {
    if (m == msg) return true;
  }
  return false;
}

TEST(Wnd, AnObjectOfARegisteredClassIsBoundFromItsFirstMessageUntilItsLast) {
  CLoggingWnd wnd;
  ASSERT_TRUE(wnd.CreateTop());
  EXPECT_EQ(wnd.m_hCreatedAs, wnd.m_hWnd) << "WM_CREATE already reaches the bound object";
  EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
  RECT rect{};
  wnd.GetWindowRect(&rect);
  EXPECT_EQ(rect.right - rect.left, 200);
  HWND hwnd = wnd.m_hWnd;
  ASSERT_TRUE(wnd.DestroyWindow());
  EXPECT_TRUE(Received(wnd, WM_NCDESTROY));
  EXPECT_TRUE(wnd.m_bPostNcDestroy);
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST(Wnd, ARefusedCreationLeavesNoWindowAndAnUnboundObject) {
  CLoggingWnd wnd;
  wnd.m_nCreateResult = -1;
  EXPECT_FALSE(wnd.CreateTop());
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_EQ(FindWindowA(AfxRegisterWndClass(0), "top"), nullptr);
}

TEST(Wnd, TheDestructorDestroysAWindowThatStillExists) {
  HWND hwnd = nullptr;
  {
    CLoggingWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    hwnd = wnd.m_hWnd;
  }
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(Wnd, DetachingASubclassedControlGivesItBackItsOwnProcedure) {
  CLoggingWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  CStatic label;
  ASSERT_TRUE(label.Create("text", WS_CHILD | WS_VISIBLE, kRect, &parent, 7, WS_EX_STATICEDGE));
  const LONG_PTR subclassed = GetWindowLongPtrA(label.m_hWnd, GWLP_WNDPROC);
  EXPECT_EQ(GetWindowLongA(label.m_hWnd, GWL_EXSTYLE) & WS_EX_STATICEDGE, WS_EX_STATICEDGE);
  EXPECT_EQ(std::string(label.GetWindowText()), "text");
  EXPECT_EQ(label.GetDlgCtrlID(), 7);
  EXPECT_EQ(label.GetParent(), &parent);
  HWND hwnd = label.Detach();
  EXPECT_NE(GetWindowLongPtrA(hwnd, GWLP_WNDPROC), subclassed);
  EXPECT_TRUE(IsWindow(hwnd));
  CStatic again;
  EXPECT_TRUE(again.Attach(hwnd));
  EXPECT_FALSE(label.Attach(hwnd)) << "a window has one object at a time";
}

TEST(Wnd, APushButtonTellsItsParentOfAClickUnlessItIsDisabled) {
  struct Case {
    const char* what;
    bool enabled;
    size_t commands;
  };
  const Case cases[] = {{"enabled", true, 1}, {"disabled", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLoggingWnd parent;
    ASSERT_TRUE(parent.CreateTop());
    CButton button;
    ASSERT_TRUE(button.Create("完成", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, kRect, &parent, 653));
    button.EnableWindow(c.enabled);
    button.SendMessage(BM_CLICK);
    ASSERT_EQ(parent.m_commands.size(), c.commands);
    if (c.commands == 1) {
      EXPECT_EQ(parent.m_commands[0], MAKEWPARAM(653, BN_CLICKED));
    }
  }
}

TEST(Wnd, FontsAreStoredValuesAndUpdateWindowPaintsOnlyAMarkedWindow) {
  CLoggingWnd wnd;
  ASSERT_TRUE(wnd.CreateTop());
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  wnd.SetFont(font);
  EXPECT_EQ(wnd.GetFont(), font);
  EXPECT_EQ(wnd.SendMessage(WM_GETFONT), reinterpret_cast<LRESULT>(font));
  wnd.m_messages.clear();
  wnd.UpdateWindow();
  EXPECT_FALSE(Received(wnd, WM_PAINT));
  wnd.RedrawNow();
  EXPECT_TRUE(Received(wnd, WM_PAINT));
  EXPECT_FALSE(wnd.IsInvalid());
}

TEST(Wnd, TimersTickOnTheVirtualClockUntilKilled) {
  ScopedVirtualClock clock;
  CLoggingWnd wnd;
  ASSERT_TRUE(wnd.CreateTop());
  ASSERT_EQ(wnd.SetTimer(1, 1000), 1u);
  const std::uint64_t start = clock.clock().NowMs();
  MSG msg{};
  ASSERT_EQ(GetMessageA(&msg, wnd.m_hWnd, WM_TIMER, WM_TIMER), 1);
  DispatchMessageA(&msg);
  EXPECT_TRUE(Received(wnd, WM_TIMER));
  EXPECT_EQ(clock.clock().NowMs() - start, 1000u);
  EXPECT_TRUE(wnd.KillTimer(1));
  EXPECT_FALSE(wnd.KillTimer(1));
}

// A view that tells when it is deleted.
class CCountedView : public CRichEditView {
 public:
  explicit CCountedView(bool* deleted) : m_pDeleted(deleted) {}
  ~CCountedView() override { *m_pDeleted = true; }

 private:
  bool* m_pDeleted;
};

TEST(RichEditView, LaysTextOutInFixedLinesAndDeletesItselfWithItsWindow) {
  CLoggingWnd parent;
  ASSERT_TRUE(parent.CreateTop());
  bool deleted = false;
  auto* view = new CCountedView(&deleted);
  view->AttachDocument(new CRichEditDoc);
  ASSERT_TRUE(view->Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, kRect, &parent, 23));
  EXPECT_TRUE(view->GetRichEditCtrl().IsReadOnly());
  view->GetRichEditCtrl().SetWindowText("第一行\r\nab");
  struct Case {
    long cp;
    LONG x, y;
  };
  const Case cases[] = {{0, 0, 0}, {2, 16, 0}, {4, 0, 16}, {5, 8, 16}};
  for (const Case& c : cases) {
    POINT pt = view->PosFromChar(c.cp);
    EXPECT_EQ(pt.x, c.x) << c.cp;
    EXPECT_EQ(pt.y, c.y) << c.cp;
  }
  parent.DestroyWindow();
  EXPECT_TRUE(deleted);
}

TEST(RichEditView, InsertsTheObjectsItsItemsMakeAndActivatesOnlyObjectsItHas) {
  RegisterProgId("Sample.Object", [] { return CComPtr<IDispatch>(); });
  CRichEditView view;
  view.m_bAutoDelete = false;
  CRichEditDoc doc;
  CRichEditCntrItem* item = doc.AddClientItem();
  OBJECTCHOICE missing;
  missing.strClassName = "Not.Registered";
  EXPECT_FALSE(item->CreateFromChoice(missing));
  OBJECTCHOICE choice;
  choice.strClassName = "Sample.Object";
  choice.bAsIcon = true;
  ASSERT_TRUE(item->CreateFromChoice(choice));
  ASSERT_TRUE(view.InsertItem(*item));
  ASSERT_EQ(view.GetRichEditCtrl().GetObjectCount(), 1);
  REOBJECT object{};
  object.cbStruct = sizeof object;
  ASSERT_TRUE(view.GetRichEditCtrl().GetObject(0, &object));
  EXPECT_EQ(object.dvaspect, DVASPECT_ICON);
  EXPECT_GT(object.sizel.cx, 0);
  EXPECT_FALSE(view.DoVerbOnObject(1, OLEIVERB_OPEN));
  EXPECT_EQ(view.GetActiveObject(), -1);
  EXPECT_TRUE(view.DoVerbOnObject(0, OLEIVERB_PRIMARY));
  EXPECT_EQ(view.GetActiveObject(), 0);
  doc.RemoveClientItem(item);
  EXPECT_EQ(doc.GetItemCount(), 0u);
  UnregisterProgId("Sample.Object");
}

}  // namespace

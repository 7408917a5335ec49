// The configurable screen behind GetSystemMetrics, GetSysColor and the work area.
#include "platform/win/metrics.h"

#include <array>
#include <mutex>

namespace {

// Answers metric, colour and work-area queries from one process-wide state: a screen configuration
// and a colour table under a single mutex. GetSystemMetrics first tries the values computed from
// the configuration and then falls back to fixed sizes. SetScreenConfig replaces the configuration
// and the colours together, and CScopedScreen uses it to swap a screen in and out. The mutex is
// not recursive, so a function that holds it must not call another one that takes it.
constexpr int kColorCount = 31;

// The platform's standard colour scheme.
constexpr std::array<COLORREF, kColorCount> kStandardColors = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    0,                   // 25 is not a display element
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};

// m_mutex guards both other members. The colours start as a copy of the standard table, indexed by
// the COLOR_ constants 0 to 30, so SetSysColors can change them while the constant table stays
// available for a reset.
struct CScreenState {
  std::mutex m_mutex;
  SCREENCONFIG m_config;
  std::array<COLORREF, kColorCount> m_colors = kStandardColors;
};

CScreenState& State() {
  // The first call creates the object, which the language makes thread-safe. It is never deleted,
  // so code that runs during static destruction can still ask for metrics.
  static CScreenState* state = new CScreenState;  // outlives every thread and static
  return *state;
}

constexpr int kCaption = 19;
constexpr int kSmallCaption = 15;
constexpr int kBorder = 1;
constexpr int kFixedFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kScrollBar = 16;
constexpr int kEdge = 2;

// Computes the metrics that depend on the configuration and returns -1 for the rest, which sends
// the caller on to FixedMetric. Real results can be 0 or more, so 0 could not serve as that
// marker.
int ScreenMetric(const SCREENCONFIG& c, int index) {
  const int workHeight = c.cyScreen - c.cyTaskbar;
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
      return c.cxScreen;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
      return c.cyScreen;
    case SM_CXFULLSCREEN:
      return c.cxScreen;
    case SM_CYFULLSCREEN:
      // With the default screen this is 1024 - 30 - 19 = 975. A work area lower than the caption
      // gives a negative number, which GetSystemMetrics treats like an unknown index and turns
      // into 0.
      return workHeight - kCaption;
    case SM_CXMAXIMIZED:
      // A maximized window's sizing frame hangs over the edge on both sides: 1280 + 2 * 4 = 1288
      // wide, and 994 + 8 = 1002 high above the default task bar.
      return c.cxScreen + 2 * kSizingFrame;
    case SM_CYMAXIMIZED:
      return workHeight + 2 * kSizingFrame;
    case SM_CXMAXTRACK:
      return c.cxScreen + 12;
    case SM_CYMAXTRACK:
      return c.cyScreen + 12;
    default:
      return -1;
  }
}

int FixedMetric(int index) {
  switch (index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return kScrollBar;
    case SM_CYCAPTION:
      return kCaption;
    case SM_CYSMCAPTION:
      return kSmallCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return kFixedFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return kSizingFrame;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return kEdge;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CYMENU:
      return kCaption;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return 18;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    case SM_MOUSEPRESENT:
    case SM_DBCSENABLED:
    case SM_CMONITORS:
      return 1;
    case SM_CMOUSEBUTTONS:
      return 3;
    default:
      // Indices without a case, such as SM_SWAPBUTTON and the virtual screen's origin, also end
      // here, so their 0 cannot be told from that of an unknown index.
      return 0;
  }
}

}  // namespace

int GetSystemMetrics(int index) {
  CScreenState& s = State();
  std::lock_guard<std::mutex> lock(s.m_mutex);
  const int value = ScreenMetric(s.m_config, index);
  return value >= 0 ? value : FixedMetric(index);
}

COLORREF GetSysColor(int index) {
  CScreenState& s = State();
  std::lock_guard<std::mutex> lock(s.m_mutex);
  if (index < 0 || index >= kColorCount) return 0;
  return s.m_colors[static_cast<std::size_t>(index)];
}

BOOL SetSysColors(int count, const int* indices, const COLORREF* colors) {
  if (count < 0 || (count > 0 && (!indices || !colors))) return FALSE;
  CScreenState& s = State();
  std::lock_guard<std::mutex> lock(s.m_mutex);
  // All indices are checked before the first colour is written, so a bad one leaves the table
  // unchanged. With a duplicate index the later colour wins.
  for (int i = 0; i < count; ++i) {
    if (indices[i] < 0 || indices[i] >= kColorCount) return FALSE;
  }
  for (int i = 0; i < count; ++i) s.m_colors[static_cast<std::size_t>(indices[i])] = colors[i];
  return TRUE;
}

BOOL SystemParametersInfoA(UINT action, UINT, void* pvParam, UINT) {
  if (action != SPI_GETWORKAREA || !pvParam) return FALSE;
  // Takes a copy under the lock, so width, height and task bar belong to the same configuration.
  // The default screen gives the rectangle 0, 0, 1280, 994.
  const SCREENCONFIG c = GetScreenConfig();
  *static_cast<RECT*>(pvParam) = RECT{0, 0, c.cxScreen, c.cyScreen - c.cyTaskbar};
  return TRUE;
}

SCREENCONFIG GetScreenConfig() {
  CScreenState& s = State();
  std::lock_guard<std::mutex> lock(s.m_mutex);
  return s.m_config;
}

BOOL SetScreenConfig(const SCREENCONFIG& config) {
  // The task bar must be lower than the screen, which keeps the work area at least one pixel high.
  // A refused configuration changes neither the screen nor the colours.
  if (config.cxScreen < 1 || config.cyScreen < 1 || config.cyTaskbar < 0 ||
      config.cyTaskbar >= config.cyScreen) {
    return FALSE;
  }
  CScreenState& s = State();
  std::lock_guard<std::mutex> lock(s.m_mutex);
  s.m_config = config;
  s.m_colors = kStandardColors;
  return TRUE;
}

// The initializer saves the current screen before the body replaces it; the other order would save
// the new one.
CScopedScreen::CScopedScreen(const SCREENCONFIG& config) : m_previous(GetScreenConfig()) {
  SetScreenConfig(config);
}

// Going through SetScreenConfig also puts the standard colours back, so colour changes made during
// the object's lifetime end with it.
CScopedScreen::~CScopedScreen() { SetScreenConfig(m_previous); }

// The table of windows and classes behind every handle, and the helpers that walk it.
#include "platform/win/window_manager.h"

#include <algorithm>
#include <cctype>

#include "platform/win/metrics.h"

namespace {

// Control classes that exist before anyone registers a class; they behave as plain windows
// until a layer registers its own procedure under the same name.
constexpr const char* kPredefinedClasses[] = {
    "Button", "Static",      "Edit",          "ComboBox",        "ListBox",         "ScrollBar",
    "#32770", "RichEdit20A", "SysListView32", "msctls_updown32", "tooltips_class32"};

}  // namespace

// "EDIT" equals "Edit". Bytes from 0x80 up must match exactly, because they may be parts of
// double-byte characters, and folding them would depend on the locale.
bool EqualNoCaseAscii(const std::string& a, const char* b) {
  const std::size_t n = std::char_traits<char>::length(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb && (ca >= 0x80 || cb >= 0x80 || std::tolower(ca) != std::tolower(cb))) {
      return false;
    }
  }
  return true;
}

// The language runs this initialisation once even when several threads arrive together, so the
// first call needs no lock.
CWindowManager& CWindowManager::Get() {
  static CWindowManager* manager = new CWindowManager;  // outlives every thread and static
  return *manager;
}

// Gives the table its starting content: the desktop, which has no parent, no queue and no
// procedure, and the predefined classes, which take the atoms 0xC000 to 0xC00A in the order of the
// list.
CWindowManager::CWindowManager() {
  auto desktop = std::make_unique<CWindowRecord>();
  desktop->m_hWnd = NewHandle();
  desktop->m_strClassName = "#32769";
  desktop->m_dwStyle = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
  // Read before std::move empties the pointer in the next statement. Desktop() dereferences the
  // record of this handle without a test, so it must stay in the table.
  m_hDesktop = desktop->m_hWnd;
  m_mapWindows.emplace(m_hDesktop, std::move(desktop));
  for (const char* name : kPredefinedClasses) {
    CClassRecord rec;
    rec.m_atom = NextAtom();
    rec.m_strName = name;
    rec.m_wc.lpfnWndProc = DefWindowProcA;
    rec.m_bPredefined = true;
    m_mapClasses.emplace(rec.m_atom, rec);
  }
}

// The records are held by pointer, so the result stays valid while other windows are added or
// removed, until Remove is called for this handle; it may be used only while the lock is held.
CWindowRecord* CWindowManager::Find(HWND hwnd) {
  const auto it = m_mapWindows.find(hwnd);
  return it == m_mapWindows.end() ? nullptr : it->second.get();
}

CWindowRecord& CWindowManager::Add(std::unique_ptr<CWindowRecord> record) {
  // Copied first, because record is moved from in the next statement. If the handle were already
  // in the table, emplace would keep the old record and return that one.
  const HWND hwnd = record->m_hWnd;
  return *m_mapWindows.emplace(hwnd, std::move(record)).first->second;
}

// Frees the record only: the parent's child list and the handles kept in the thread queues are not
// touched, so a caller has to unlink the window itself.
void CWindowManager::Remove(HWND hwnd) { m_mapWindows.erase(hwnd); }

HWND CWindowManager::NewHandle() {
  // Handles are never reused, so a stale handle can never reach a newer window.
  const std::uintptr_t value = m_nNextHandle;
  // The desktop gets 0x10010, the next window 0x10012, and so on; starting this high keeps handles
  // apart from small special values such as HWND_BOTTOM, which is 1.
  m_nNextHandle += 2;
  return reinterpret_cast<HWND>(value);
}

const CClassRecord* CWindowManager::FindClass(LPCSTR nameOrAtom) const {
  if (!nameOrAtom) return nullptr;
  const auto value = reinterpret_cast<std::uintptr_t>(nameOrAtom);
  // By the platform's convention a value below 0x10000 is an atom and not a pointer to a name, so
  // it must not be read as a string: 0xC002 finds "Edit", the third predefined class.
  if (value < 0x10000) {
    const auto it = m_mapClasses.find(static_cast<ATOM>(value));
    return it == m_mapClasses.end() ? nullptr : &it->second;
  }
  // A class registered by a layer shadows a predefined class of the same name.
  const CClassRecord* predefined = nullptr;
  for (const auto& [atom, rec] : m_mapClasses) {
    if (!EqualNoCaseAscii(rec.m_strName, nameOrAtom)) continue;
    // A registered class wins at once, while a predefined match is only remembered, because a
    // registered one may still follow in the map.
    if (!rec.m_bPredefined) return &rec;
    predefined = &rec;
  }
  return predefined;
}

HWND CWindowManager::RootOf(HWND hwnd) {
  CWindowRecord* rec = Find(hwnd);
  while (rec && rec->m_hParent && rec->m_hParent != m_hDesktop) rec = Find(rec->m_hParent);
  // The desktop, whose parent is NULL, is its own root; an unknown handle, or a chain with a
  // missing parent, gives NULL.
  return rec ? rec->m_hWnd : nullptr;
}

POINT CWindowManager::ClientOriginOnScreen(const CWindowRecord& rec) {
  if (rec.m_hWnd == m_hDesktop) return POINT{0, 0};
  POINT origin{0, 0};
  // Recurses up to the desktop, whose origin is (0, 0), and adds offset and frame at each level on
  // the way back. With a parent client origin of (100, 100), a child at (10, 20) with a border of
  // 1 has its client area at (111, 121).
  if (CWindowRecord* parent = Find(rec.m_hParent)) origin = ClientOriginOnScreen(*parent);
  const RECT insets = NonClientInsets(rec.m_dwStyle, rec.m_dwExStyle);
  return POINT{origin.x + rec.m_rcWindow.left + insets.left,
               origin.y + rec.m_rcWindow.top + insets.top};
}

bool CWindowManager::IsVisibleChain(const CWindowRecord& rec) {
  // A window with WS_VISIBLE still counts as hidden when one of its ancestors lacks the style; the
  // desktop itself is not tested.
  for (const CWindowRecord* r = &rec; r && r->m_hWnd != m_hDesktop; r = Find(r->m_hParent)) {
    if (!(r->m_dwStyle & WS_VISIBLE)) return false;
  }
  return true;
}

std::vector<HWND> CWindowManager::Descendants(HWND hwnd) {
  std::vector<HWND> out;
  CWindowRecord* rec = Find(hwnd);
  if (!rec) return out;
  // If the children are B and C, and B contains D, the result is B, D, C. hwnd itself is not
  // included.
  for (HWND child : rec->m_vecChildren) {
    out.push_back(child);
    const std::vector<HWND> below = Descendants(child);
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

void CWindowManager::UnlinkChild(CWindowRecord& parent, HWND child) {
  auto& v = parent.m_vecChildren;
  v.erase(std::remove(v.begin(), v.end(), child), v.end());
}

void CWindowManager::InsertChild(CWindowRecord& parent, HWND child, HWND insertAfter) {
  // Unlinking first lets the same call move a window that is already in the list, without ever
  // listing it twice. m_hParent is not changed here.
  UnlinkChild(parent, child);
  auto& v = parent.m_vecChildren;
  CWindowRecord* rec = Find(child);
  // The band follows from the style at this moment, so a caller that changes WS_EX_TOPMOST must do
  // so before the call.
  const bool topmost = rec && (rec->m_dwExStyle & WS_EX_TOPMOST);
  // The topmost band comes first; a window stays inside its own band.
  const auto bandEnd = std::find_if(v.begin(), v.end(), [&](HWND h) {
    const CWindowRecord* r = Find(h);
    return !(r && (r->m_dwExStyle & WS_EX_TOPMOST));
  });
  // With the topmost windows T1 and T2 followed by A and B, a normal window goes in before A and a
  // topmost one before T1.
  if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    v.insert(topmost ? v.begin() : bandEnd, child);
    return;
  }
  if (insertAfter == HWND_BOTTOM) {
    v.insert(topmost ? bandEnd : v.end(), child);
    return;
  }
  // Not found when insertAfter is no sibling, or is child itself, which was unlinked above; the
  // window then goes to the top of its band.
  auto it = std::find(v.begin(), v.end(), insertAfter);
  if (it == v.end()) {
    v.insert(topmost ? v.begin() : bandEnd, child);
    return;
  }
  auto pos = it + 1;
  // Never let a window cross into the other band.
  const auto bandEndNow = std::find_if(v.begin(), v.end(), [&](HWND h) {
    const CWindowRecord* r = Find(h);
    return !(r && (r->m_dwExStyle & WS_EX_TOPMOST));
  });
  // With T1, T2 (topmost) and A in the list, a normal window placed after T1 moves from position 1
  // to 2, and a topmost one placed after A moves from 3 back to 2.
  if (topmost && pos > bandEndNow) pos = bandEndNow;
  if (!topmost && pos < bandEndNow) pos = bandEndNow;
  v.insert(pos, child);
}

RECT NonClientInsets(DWORD style, DWORD exStyle) {
  int border = 0;
  // Only one main frame applies, tested in this order, so a sizing frame wins over a dialog frame
  // and that over a plain border; the edge styles below add to it.
  if (style & WS_THICKFRAME) {
    border = GetSystemMetrics(SM_CXFRAME);
  } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    border = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (style & WS_BORDER) {
    border = GetSystemMetrics(SM_CXBORDER);
  }
  if (exStyle & WS_EX_CLIENTEDGE) border += GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) border += GetSystemMetrics(SM_CXBORDER);
  RECT insets{border, border, border, border};
  // WS_CAPTION is made of the two bits WS_BORDER and WS_DLGFRAME, so both must be present; a plain
  // bit test would give a caption to a window that has only a border.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    insets.top += (exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION)
                                               : GetSystemMetrics(SM_CYCAPTION);
  }
  if (style & WS_VSCROLL) insets.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return insets;
}

// Copies the procedure under the lock and calls it after release, because the procedure may call
// functions that take the mutex again, which would deadlock.
LRESULT CallProcOf(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  {
    auto& wm = CWindowManager::Get();
    auto lock = wm.Lock();
    CWindowRecord* rec = wm.Find(hwnd);
    if (!rec || !rec->m_pfnWndProc) return 0;
    proc = rec->m_pfnWndProc;
  }
  return proc(hwnd, msg, wParam, lParam);
}

bool IsOwnThreadWindow(HWND hwnd) {
  const auto& queue = CurrentThreadQueue();
  auto& wm = CWindowManager::Get();
  auto lock = wm.Lock();
  CWindowRecord* rec = wm.Find(hwnd);
  // The desktop has no queue, so it is never a thread's own window.
  return rec && rec->m_pQueue == queue;
}

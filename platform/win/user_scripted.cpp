// The scripted user: expectations in order, a transcript, and errors that name the surprise.
#include "platform/win/user_scripted.h"

#include <algorithm>

#include "platform/win/text.h"

namespace {

// The switch has no default; the return after it covers a value outside the enumerators.
const char* KindName(EPromptKind kind) {
  switch (kind) {
    case EPromptKind::MessageBox:
      return "message box";
    case EPromptKind::OpenFile:
      return "file-open dialog";
    case EPromptKind::SaveFile:
      return "file-save dialog";
    case EPromptKind::Input:
      return "input dialog";
    case EPromptKind::Font:
      return "font dialog";
    case EPromptKind::Object:
      return "object dialog";
    case EPromptKind::Menu:
      return "popup menu";
  }
  return "question";
}

// Tells for which kinds an expectation carries a prompt. For the others strPrompt stays empty, and
// quoting it in an error would only add empty quotes.
bool HasPrompt(EPromptKind kind) {
  return kind == EPromptKind::MessageBox || kind == EPromptKind::Input;
}

// An input question with the prompt Name becomes: input dialog "Name". A font question becomes
// just: font dialog.
std::string Describe(EPromptKind kind, const std::string& prompt) {
  std::string out = KindName(kind);
  if (HasPrompt(kind)) out += " \"" + GbkToUtf8(prompt) + "\"";
  return out;
}

}  // namespace

// All Expect methods go through here, so this is the one place where the queue grows, and they
// need no locking of their own.
void CScriptedUser::Push(CExpectation expectation) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_dqExpected.push_back(std::move(expectation));
}

// The answer cannot be checked yet, because the buttons depend on the type that arrives with the
// question; AskMessageBox checks it then.
void CScriptedUser::ExpectMessageBox(const std::string& text, int answer) {
  CExpectation e;
  e.eKind = EPromptKind::MessageBox;
  e.strPrompt = text;
  e.nButton = answer;
  Push(std::move(e));
}

// The optional is handed back unchanged by AskFileName, so nullopt here is what the caller sees as
// a cancelled dialog.
void CScriptedUser::ExpectOpenFile(std::optional<std::string> path) {
  CExpectation e;
  e.eKind = EPromptKind::OpenFile;
  e.optText = std::move(path);
  Push(std::move(e));
}

void CScriptedUser::ExpectSaveFile(std::optional<std::string> path) {
  CExpectation e;
  e.eKind = EPromptKind::SaveFile;
  e.optText = std::move(path);
  Push(std::move(e));
}

void CScriptedUser::ExpectInput(const std::string& prompt, std::optional<std::string> answer) {
  CExpectation e;
  e.eKind = EPromptKind::Input;
  e.strPrompt = prompt;
  e.optText = std::move(answer);
  Push(std::move(e));
}

void CScriptedUser::ExpectFont(std::optional<FONTCHOICE> answer) {
  CExpectation e;
  e.eKind = EPromptKind::Font;
  e.optFont = std::move(answer);
  Push(std::move(e));
}

void CScriptedUser::ExpectObject(std::optional<OBJECTCHOICE> answer) {
  CExpectation e;
  e.eKind = EPromptKind::Object;
  e.optObject = std::move(answer);
  Push(std::move(e));
}

void CScriptedUser::ExpectMenu(UINT chosenId) {
  CExpectation e;
  e.eKind = EPromptKind::Menu;
  e.nMenuId = chosenId;
  Push(std::move(e));
}

// A question that did not match leaves its expectation in the queue, so that one is still counted.
// Zero after a run means that every expectation was taken.
std::size_t CScriptedUser::Pending() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_dqExpected.size();
}

std::vector<CPromptRecord> CScriptedUser::Transcript() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_vecTranscript;
}

// Every Ask method passes through here once. Recording, comparing and removing happen under one
// lock, so questions from several threads each get their own expectation.
CScriptedUser::CExpectation CScriptedUser::Take(const CPromptRecord& asked, bool matchPrompt) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Recorded before any check, so the transcript also shows the question that made the script
  // fail.
  m_vecTranscript.push_back(asked);
  if (m_dqExpected.empty()) {
    throw CUnexpectedPrompt("unexpected " + Describe(asked.eKind, asked.strText) +
                            ": the script expects nothing more");
  }
  // A copy, because pop_front destroys the element before the function returns it.
  const CExpectation next = m_dqExpected.front();
  // The kind must always agree, the prompt only if matchPrompt is set, and then byte for byte. If
  // input "Name" is expected and input "Age" is asked, this throws and "Name" stays at the front.
  if (next.eKind != asked.eKind || (matchPrompt && next.strPrompt != asked.strText)) {
    throw CUnexpectedPrompt("unexpected " + Describe(asked.eKind, asked.strText) +
                            ": the script expects " + Describe(next.eKind, next.strPrompt));
  }
  m_dqExpected.pop_front();
  return next;
}

int CScriptedUser::AskMessageBox(HWND, const std::string& text, const std::string& caption,
                                 UINT type) {
  const CExpectation e =
      Take(CPromptRecord{EPromptKind::MessageBox, text, caption, type, {}}, true);
  const std::vector<int> buttons = MessageBoxButtons(type);
  // Rejecting the answer here exposes a wrong script, such as IDCANCEL for an MB_YESNO box;
  // MessageBoxA would quietly turn it into the default button. The expectation has already been
  // taken by then.
  if (std::find(buttons.begin(), buttons.end(), e.nButton) == buttons.end()) {
    throw CUnexpectedPrompt("message box \"" + GbkToUtf8(text) + "\" has no button " +
                            MessageBoxButtonName(e.nButton));
  }
  return e.nButton;
}

std::optional<std::string> CScriptedUser::AskFileName(const FILEDIALOGREQUEST& request) {
  // Opening and saving are separate kinds, so a save dialog does not satisfy an expected open
  // dialog. The title is recorded but not compared.
  const EPromptKind kind = request.bOpen ? EPromptKind::OpenFile : EPromptKind::SaveFile;
  return Take(CPromptRecord{kind, request.strTitle, {}, 0, {}}, false).optText;
}

std::optional<std::string> CScriptedUser::AskText(const INPUTREQUEST& request) {
  return Take(CPromptRecord{EPromptKind::Input, request.strPrompt, request.strCaption, 0, {}}, true)
      .optText;
}

std::optional<FONTCHOICE> CScriptedUser::AskFont(const FONTREQUEST&) {
  // Only the kind is recorded and compared; the contents of the request do not reach the
  // transcript.
  return Take(CPromptRecord{EPromptKind::Font, {}, {}, 0, {}}, false).optFont;
}

std::optional<OBJECTCHOICE> CScriptedUser::AskObject(const OBJECTREQUEST&) {
  return Take(CPromptRecord{EPromptKind::Object, {}, {}, 0, {}}, false).optObject;
}

UINT CScriptedUser::AskMenuChoice(const POPUPMENUREQUEST& request) {
  const CExpectation e = Take(CPromptRecord{EPromptKind::Menu, {}, {}, 0, request.items}, false);
  // Dismissal is settled before the search, so 0 never picks an item, even one whose id is 0.
  if (e.nMenuId == 0) return 0;
  const auto it =
      std::find_if(request.items.begin(), request.items.end(),
                   [&](const POPUPMENUITEM& i) { return !i.bSeparator && i.nId == e.nMenuId; });
  if (it == request.items.end()) {
    throw CUnexpectedPrompt("the popup menu has no item " + std::to_string(e.nMenuId));
  }
  // TrackPopupMenu would treat a greyed choice as a dismissal, which would hide the mistake in the
  // script, so it is raised here.
  if (it->bGrayed) {
    throw CUnexpectedPrompt("popup menu item \"" + GbkToUtf8(it->strText) + "\" is greyed");
  }
  return e.nMenuId;
}

// A user that answers from a script: a queue of expected questions with their answers, taken
// in order. A question that is not the next one expected (or comes when none is) raises
// CUnexpectedPrompt naming it, so tests and examhost scripts fail at the first surprise.
// Every question asked is kept in the transcript.
#pragma once

#include <deque>
#include <mutex>

#include "platform/win/user.h"

enum class EPromptKind { MessageBox, OpenFile, SaveFile, Input, Font, Object, Menu };

// A question the user was asked.
struct CPromptRecord {
  EPromptKind eKind;
  std::string strText;                  // message box text, input prompt, file dialog title
  std::string strCaption;               // message box caption, input caption
  UINT nType = 0;                       // message box type
  std::vector<POPUPMENUITEM> vecItems;  // valid for menus
};

class CScriptedUser : public IUser {
 public:
  // The next question is a message box with exactly this text; answer must be one of its
  // buttons (checked when it is asked).
  void ExpectMessageBox(const std::string& text, int answer);
  // The next question is a file-open (save) dialog; nullopt cancels it.
  void ExpectOpenFile(std::optional<std::string> path);
  void ExpectSaveFile(std::optional<std::string> path);
  // The next question is an input dialog with exactly this prompt; nullopt cancels it.
  void ExpectInput(const std::string& prompt, std::optional<std::string> answer);
  void ExpectFont(std::optional<FONTCHOICE> answer);
  void ExpectObject(std::optional<OBJECTCHOICE> answer);
  // The next question is a popup menu; the item with this id is chosen (0 dismisses). Choosing
  // an item the menu does not have or shows greyed is an error.
  void ExpectMenu(UINT chosenId);

  // Expected questions that have not been asked yet.
  std::size_t Pending() const;
  std::vector<CPromptRecord> Transcript() const;

  int AskMessageBox(HWND owner, const std::string& text, const std::string& caption,
                    UINT type) override;
  std::optional<std::string> AskFileName(const FILEDIALOGREQUEST& request) override;
  std::optional<std::string> AskText(const INPUTREQUEST& request) override;
  std::optional<FONTCHOICE> AskFont(const FONTREQUEST& request) override;
  std::optional<OBJECTCHOICE> AskObject(const OBJECTREQUEST& request) override;
  UINT AskMenuChoice(const POPUPMENUREQUEST& request) override;

 private:
  struct CExpectation {
    EPromptKind eKind = EPromptKind::MessageBox;
    std::string strPrompt;               // message box text or input prompt
    int nButton = 0;                     // message boxes
    std::optional<std::string> optText;  // file dialogs, input dialogs
    std::optional<FONTCHOICE> optFont;
    std::optional<OBJECTCHOICE> optObject;
    UINT nMenuId = 0;
  };

  // Queues one expected question.
  void Push(CExpectation expectation);
  // Records the question and takes the next expectation, which must be of kind and prompt.
  CExpectation Take(const CPromptRecord& asked, bool matchPrompt);

  mutable std::mutex m_mutex;
  std::deque<CExpectation> m_dqExpected;
  std::vector<CPromptRecord> m_vecTranscript;
};

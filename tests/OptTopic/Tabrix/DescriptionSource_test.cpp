// The description source of a new question: rich text when the lower-cased path contains
// ".rtf" anywhere, plain text otherwise, and an editor left alone when the file cannot be read.
#include "OptTopic/Tabrix/DescriptionSource.h"

#include <gtest/gtest.h>

#include "OperationFake_test.h"

namespace {

TEST(DescriptionSourceTest, TheNameDecidesBetweenRichAndPlainText) {
  const std::string rtf = "{\\rtf1\\ansi\\ansicpg936 {\\b 粗体}说明}";
  struct Case {
    const char* what;
    const char* file;  // written with rtf; null: none
    const char* path;  // opened
    BOOL loaded;
    const char* text;  // the editor's text afterwards; null: the file's bytes as they are
  };
  const Case cases[] = {
      {"lower-case .rtf", "a.rtf", "a.rtf", TRUE, "粗体说明"},
      {"upper-case .RTF", "B.RTF", "B.RTF", TRUE, "粗体说明"},
      {".rtf in the middle of the name", "c.rtf.txt", "c.rtf.txt", TRUE, "粗体说明"},
      {"any other name is plain text", "d.txt", "d.txt", TRUE, nullptr},
      {"a missing file leaves the editor alone", nullptr, "none.rtf", FALSE, "旧"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    if (c.file != nullptr) folder.Write(c.file, rtf);
    CRichEditCtrl editor;
    editor.SetWindowText("旧");
    EXPECT_EQ(LoadDescriptionSource(editor, folder.Module(c.path)), c.loaded);
    EXPECT_EQ(editor.GetWindowText(), c.text != nullptr ? std::string(c.text) : rtf);
  }
  CRichEditCtrl editor;
  EXPECT_FALSE(LoadDescriptionSource(editor, nullptr));
}

}  // namespace

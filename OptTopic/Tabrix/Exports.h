// The nine entry points of libTabrix.so, exported under their plain C names. Strings are
// zero-terminated GBK; returned texts live in module-wide buffers that the next call of the same
// export overwrites. The host (examhost) resolves these names with dlsym.
#pragma once

#include "platform/win/win_types.h"

extern "C" {
int SetTQ(HWND hostWnd, const char* questionDir, const char* descriptionDir,
          const char* descriptionSource);
int EditDatFile(HWND hostWnd, const char* questionFile, const char* descriptionDir);
int Answer(HWND hostWnd, const char* questionFile, const char* operationDir, int questionTimeLimit,
           int examTimeLimit, int scoreOnly, int allowGrading);
const char* GetDesc(short* kind);
int EnumTestInfo(const char* answerFile, short index, short* kind, int* category, int* percent,
                 char* name);
const char* GetStuInfo(const char* answerFile);
int ClearTest(const char* questionFile, const char* workDir);
const char* GetResultFile(const char* fileName);
void ClearBefExit();
}

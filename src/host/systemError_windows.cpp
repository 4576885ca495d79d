#include "host/systemError.h"

#include <windows.h>

int lastSystemError() { return static_cast<int>(GetLastError()); }

// The message may end in a period, a blank and CR LF, or hold line breaks
// of its own; the diagnostic writes its own line end, so all of that goes.
std::string systemErrorText(int code) {
  char* text = nullptr;
  DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK;
  DWORD n = FormatMessageA(flags, nullptr, static_cast<DWORD>(code), 0,
                           reinterpret_cast<char*>(&text), 0, nullptr);
  if (n == 0 || !text) return "Unknown error " + std::to_string(static_cast<unsigned long>(code));
  std::string message(text, n);
  LocalFree(text);
  for (char& c : message)
    if (c == '\r' || c == '\n') c = ' ';
  auto dropBlanks = [&message] {
    while (!message.empty() && message.back() == ' ') message.pop_back();
  };
  dropBlanks();
  if (!message.empty() && message.back() == '.') message.pop_back();
  dropBlanks();
  return message;
}

const int outOfMemoryError = ERROR_NOT_ENOUGH_MEMORY;
const int inputOutputError = ERROR_GEN_FAILURE;

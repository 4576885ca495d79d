// How a Windows program's command line is written so that the C runtime of
// the program started splits it back into the same arguments. Plain
// string work, compiled on every host so that its tests run everywhere;
// only processStart_windows.cpp uses it.
#pragma once

#include <string>

// The program, the first word: read up to a blank or inside double quotes.
std::string programWord(const std::string& program);
// One argument by the rules every C runtime on Windows splits with.
std::string argumentWord(const std::string& arg);

// Which bytes the scanner takes for code: comments and literals, raw
// strings over several lines among them, become blanks; the quotes stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "code/codeScan.h"

namespace {

// The code of each line, scanned in turn, joined by "|".
std::string codeOf(const std::vector<std::string>& lines) {
  codeScanner scanner;
  std::string joined;
  for (const std::string& line : lines) {
    if (!joined.empty()) joined += '|';
    joined += std::string(scanner.scan(line).code);
  }
  return joined;
}

TEST(codeScan, rawStrings) {
  EXPECT_EQ(codeOf({"a = R\"(x\"y)\"; b"}), "a = R\"     \"; b");
  EXPECT_EQ(codeOf({"a = R\"d(x)\" )d\"; {"}), "a = R\"        \"; {");
  EXPECT_EQ(codeOf({"s = u8R\"(/*)\" + LR\"(\\)\";"}), "s = u8R\"    \" + LR\"   \";");
  // Over three lines: nothing of the middle one is code.
  EXPECT_EQ(codeOf({"f(R\"x(", "} // {", ")x\") {"}), "f(R\"  |      |  \") {");
  // A name that only ends in R, or no "(" close enough: a plain literal.
  EXPECT_EQ(codeOf({"XR\"(a\" {"}), "XR\"  \" {");
  EXPECT_EQ(codeOf({"R\"a b(\" {"}), "R\"    \" {");
}

TEST(codeScan, rawStringStateCarriesOn) {
  codeScanner scanner;
  scanner.pass("x = R\"(");
  EXPECT_TRUE(scanner.inRawString());
  scanner.pass("no quote here");
  EXPECT_TRUE(scanner.inRawString());
  scanner.pass(")\";");
  EXPECT_FALSE(scanner.inNonCode());
}

}  // namespace

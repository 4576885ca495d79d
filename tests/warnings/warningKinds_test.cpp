// The documentation lists the kinds of the table in the code: README.md's
// table of kinds and the manual page's WARNINGS section each name every
// kind, by the table's name and in the table's order, and no other.
#include "warnings/warningKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch.h"
#include "support/textLines.h"

namespace {

using names = std::vector<std::string>;

names tableKinds() {
  names kinds;
  for (const warningKind& k : allWarningKinds()) kinds.emplace_back(k.name);
  return kinds;
}

bool startsWith(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

// The first cell of each row of the table headed "| Kind |", a name in
// backquotes.
names readmeKinds(const std::string& readme) {
  names kinds;
  bool inTable = false;
  for (const std::string& line : linesOf(readme)) {
    if (startsWith(line, "| Kind |")) inTable = true;
    else if (inTable && !startsWith(line, "|")) break;
    else if (inTable && startsWith(line, "| `"))
      kinds.push_back(line.substr(3, line.find('`', 3) - 3));
  }
  return kinds;
}

// The tag of each .TP paragraph of the WARNINGS section, a .B line whose
// hyphens are written \-.
names manualKinds(const std::string& page) {
  names kinds;
  bool inSection = false, tagNext = false;
  for (const std::string& line : linesOf(page)) {
    if (startsWith(line, ".SH ")) inSection = line == ".SH WARNINGS";
    if (!inSection) continue;
    if (tagNext && startsWith(line, ".B ")) {
      std::string name;
      for (size_t i = 3; i < line.size(); ++i)
        if (line.compare(i, 2, "\\-") != 0) name += line[i];
      kinds.push_back(name);
    }
    tagNext = line == ".TP";
  }
  return kinds;
}

TEST(warningKinds, documentedByTheTablesNamesInItsOrder) {
  EXPECT_EQ(readmeKinds(readFile(REPO_ROOT "/README.md")), tableKinds());
  EXPECT_EQ(manualKinds(readFile(REPO_ROOT "/man/hexport.1")), tableKinds());
}

}  // namespace

// The tool's fixed patterns, each matched by a small hand-written matcher
// that gives the leftmost-longest match of the extended regular expression
// it stands for. No pattern is ever formed from input.
#pragma once

#include <string>
#include <string_view>

namespace txt {

enum class patternKind {
  drivePrefix,       // ^[A-Za-z]:
  throughLastSlash,  // ^.*[\\/]
  fromFirstDot,      // \..*
  dottedComponent,   // [^\\/]*\.
  nonLetter,         // [^A-Za-z]
  extension,         // \.[cC](xx|pp)?
  lowerRun,          // ^[a-z]+
  include,           // "[A-Za-z_][A-Za-z0-9_]*.[Hh]"
  letter,            // one lower-case letter
};

struct pattern {
  patternKind kind;
  char letter = 0;  // for patternKind::letter only
};

extern const pattern drivePattern;
extern const pattern lastSlashPattern;
extern const pattern firstDotPattern;
extern const pattern dottedPattern;
extern const pattern nonLetterPattern;
extern const pattern extensionPattern;
extern const pattern lowerRunPattern;
extern const pattern includePattern;
pattern letterPattern(char lower);

// 1-based start and length of a match; both 0 when nothing matched.
struct matchResult {
  long RSTART = 0;
  long RLENGTH = 0;
};

matchResult match(std::string_view s, const pattern& p);
bool matches(std::string_view s, const pattern& p);
// Replace the first match in target by r; 1 when there was one, else 0.
long sub(const pattern& p, std::string_view r, std::string& target);
// Replace every match in target by r; gives the number of replacements.
long gsub(const pattern& p, std::string_view r, std::string& target);

}  // namespace txt

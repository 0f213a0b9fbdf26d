#include "platform/window/resource_script.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>

namespace {

// Start value for the style of a control, so a script has to write NOT WS_VISIBLE to get a hidden
// one.
constexpr uint32_t kChildVisible = 0x50000000u;  // WS_CHILD | WS_VISIBLE
constexpr uint32_t kTabStop = 0x00010000u;
constexpr uint32_t kGroup = 0x00020000u;
constexpr uint32_t kBorder = 0x00800000u;
constexpr uint32_t kCaption = 0x00C00000u;
// Used when a dialog has no STYLE statement; a STYLE statement replaces it entirely rather than
// adding to it.
constexpr uint32_t kDefaultDialogStyle = 0x80880000u;  // WS_POPUP | WS_BORDER | WS_SYSMENU
// Same bit as DS_SETFONT, added to a dialog's style when its FONT statement gives a font name.
constexpr uint32_t kSetFont = 0x00000040u;

// The control statements other than CONTROL: their window class, default
// style, the mask of the style's type field and whether they begin with a
// text. A style that names a type of its own (CBS_DROPDOWN on a COMBOBOX)
// replaces the statement's default type instead of being or-ed into it;
// the other default bits stay unless NOT clears them.
struct ControlKind {
  const char* keyword;
  const char* className;
  uint32_t style;
  // Zero means the statement has no type field, so style terms are simply or-ed into the defaults.
  uint32_t typeMask;
  // When false, the statement goes straight from the keyword to the id, and reading a text first
  // would swallow that id.
  bool hasText;
};

// The low style bits that hold one enumerated choice rather than independent flags. Or-ing two
// choices would yield a third: CBS_SIMPLE (1) or-ed with CBS_DROPDOWN (2) is 3, which is
// CBS_DROPDOWNLIST.
constexpr uint32_t kStaticType = 0x1Fu, kButtonType = 0x0Fu, kComboType = 0x03u, kEditAlign = 0x03u;

// The low digits of each style are the type number from the standard symbols above, for example
// 0x0003 for ICON is SS_ICON. Keywords must be unique, because the search in Control runs through
// the whole table and keeps the last match.
constexpr ControlKind kControlKinds[] = {
    {"LTEXT", "STATIC", 0x0000u | kGroup, kStaticType, true},
    {"RTEXT", "STATIC", 0x0002u | kGroup, kStaticType, true},
    {"CTEXT", "STATIC", 0x0001u | kGroup, kStaticType, true},
    {"ICON", "STATIC", 0x0003u, kStaticType, true},
    {"PUSHBUTTON", "BUTTON", 0x0000u | kTabStop, kButtonType, true},
    {"DEFPUSHBUTTON", "BUTTON", 0x0001u | kTabStop, kButtonType, true},
    {"CHECKBOX", "BUTTON", 0x0002u | kTabStop, kButtonType, true},
    {"AUTOCHECKBOX", "BUTTON", 0x0003u | kTabStop, kButtonType, true},
    {"RADIOBUTTON", "BUTTON", 0x0004u | kTabStop, kButtonType, true},
    {"STATE3", "BUTTON", 0x0005u | kTabStop, kButtonType, true},
    {"AUTO3STATE", "BUTTON", 0x0006u | kTabStop, kButtonType, true},
    {"GROUPBOX", "BUTTON", 0x0007u, kButtonType, true},
    {"AUTORADIOBUTTON", "BUTTON", 0x0009u | kTabStop, kButtonType, true},
    {"PUSHBOX", "BUTTON", 0x000Au | kTabStop, kButtonType, true},
    {"EDITTEXT", "EDIT", 0x0000u | kBorder | kTabStop, kEditAlign, false},
    {"COMBOBOX", "COMBOBOX", 0x0001u | kTabStop, kComboType, false},
    {"LISTBOX", "LISTBOX", 0x0001u | kBorder, 0, false},
    {"SCROLLBAR", "SCROLLBAR", 0x0000u, 0, false},
};

// Class names a CONTROL statement may give unquoted.
constexpr const char* kBareClassNames[] = {"BUTTON",  "EDIT",      "STATIC",
                                           "LISTBOX", "SCROLLBAR", "COMBOBOX"};

// Resource types other than dialogs and string tables; they are skipped.
constexpr const char* kOtherResourceTypes[] = {"ACCELERATORS",
                                               "BITMAP",
                                               "CURSOR",
                                               "FONT",
                                               "HTML",
                                               "ICON",
                                               "MENU",
                                               "MENUEX",
                                               "MESSAGETABLE",
                                               "PLUGPLAY",
                                               "RCDATA",
                                               "VERSIONINFO",
                                               "VXD",
                                               "TEXTINCLUDE",
                                               "DLGINIT",
                                               "TOOLBAR",
                                               "DESIGNINFO",
                                               "GUIDELINES",
                                               "AFX_DIALOG_LAYOUT",
                                               "ANICURSOR",
                                               "ANIICON",
                                               "DLGINCLUDE",
                                               "MANIFEST"};

// Memory options that may follow a resource type; they mean nothing here.
constexpr const char* kMemoryOptions[] = {"PRELOAD",  "LOADONCALL",  "FIXED",
                                          "MOVEABLE", "DISCARDABLE", "PURE",
                                          "IMPURE",   "SHARED",      "NONSHARED"};

// Compares exactly, including case; callers that want to ignore case pass the word through Upper
// first. The array size is deduced, so the lists can grow without a count to maintain.
template <size_t N>
bool OneOf(std::string_view word, const char* const (&list)[N]) {
  for (const char* item : list) {
    if (word == item) return true;
  }
  return false;
}

std::string Upper(std::string_view s) {
  std::string out;
  // The cast to unsigned char is required: std::toupper has undefined behaviour for negative
  // values, which a plain char can hold for bytes above 127.
  for (char c : s) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool IsIdentStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// ---------------------------------------------------------------------------
// Tokens

enum class TokenKind { kName, kNumber, kString, kPunct, kEnd };

// A token owns its text but not its file name. The pointer refers to a string kept in the list
// that ResourceScript::Parse owns, which must live as long as tokens or macros are used for
// messages.
struct Token {
  TokenKind kind = TokenKind::kEnd;
  // For a number this is the spelling as written, suffix included, which is what an icon given by
  // number ends up with as its text.
  std::string text;  // name, punctuation, or the decoded bytes of a string
  long value = 0;    // numbers
  // Null in the default token that the Peek methods return past the end, so error code has to take
  // the position from a real token instead.
  const std::string* file = nullptr;
  int line = 0;
};

// Carries the finished message by value, so it stays valid after the lexer, the tokens and the
// file names are gone.
struct ParseError {
  std::string message;
};

// Builds messages in the form file:line: text, for example "app.rc:12: #if without #endif". It
// does not return, which lets callers end a function with it without producing a value.
[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
  throw ParseError{file + ":" + std::to_string(line) + ": " + what};
}

// Wording for the "expected X, got Y" messages. The contents of strings are left out, while
// numbers are shown by value, so 0x10 appears as '16'.
std::string Describe(const Token& t) {
  switch (t.kind) {
    case TokenKind::kEnd:
      return "end of file";
    case TokenKind::kString:
      return "a string";
    case TokenKind::kNumber:
      return "'" + std::to_string(t.value) + "'";
    default:
      return "'" + t.text + "'";
  }
}

// Splits one source text into tokens. Directive lines are returned whole
// (the text after '#', comments removed) so that the preprocessor decides
// what they mean.
class Lexer {
 public:
  // Neither the text nor the file name is copied; both must outlive the lexer.
  Lexer(std::string_view text, const std::string* file) : text_(text), file_(file) {}

  // The next token; sets *directive to the directive text instead when a line
  // begins with '#'.
  Token Next(std::string* directive) {
    // Callers share one buffer across calls, so text from an earlier directive has to be dropped
    // first.
    directive->clear();
    for (;;) {
      SkipBlanksAndComments();
      if (pos_ >= text_.size()) return Make(TokenKind::kEnd, "");
      char c = text_[pos_];
      if (c == '\n') {
        ++pos_;
        ++line_;
        // Set again at each line end, because '#' introduces a directive only as the first thing
        // on a line other than blanks and comments. Anywhere else ReadToken rejects it as an
        // unexpected character.
        atLineStart_ = true;
        continue;
      }
      if (c == '#' && atLineStart_) {
        // Made before the directive is read, so the token carries the line of the '#' even when
        // continuation lines follow.
        Token t = Make(TokenKind::kPunct, "#");
        ++pos_;
        *directive = ReadDirective();
        return t;
      }
      atLineStart_ = false;
      return ReadToken();
    }
  }

 private:
  Token Make(TokenKind kind, std::string text) const {
    Token t;
    t.kind = kind;
    t.text = std::move(text);
    t.file = file_;
    t.line = line_;
    return t;
  }

  // Skips blanks and comments but not line ends, which matter for
  // directives. A block comment may span lines.
  void SkipBlanksAndComments() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
        int startLine = line_;
        size_t end = text_.find("*/", pos_ + 2);
        if (end == std::string_view::npos) Fail(*file_, startLine, "comment is not closed");
        // Line ends inside the comment are passed over by the jump below and must be counted here,
        // or later messages would give line numbers that are too small.
        for (size_t i = pos_; i < end; ++i) {
          if (text_[i] == '\n') ++line_;
        }
        pos_ = end + 2;
      } else {
        return;
      }
    }
  }

  // The rest of a directive line, continuation lines joined, comments
  // replaced by a blank.
  std::string ReadDirective() {
    std::string out;
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == '\\' && pos_ + 1 < text_.size() &&
          (text_[pos_ + 1] == '\n' ||
           (text_[pos_ + 1] == '\r' && pos_ + 2 < text_.size() && text_[pos_ + 2] == '\n'))) {
        // Skips the backslash with its line end: two characters for "\\\n", three for "\\\r\n".
        // The line counter still advances, since Next does not see this line end.
        pos_ += text_[pos_ + 1] == '\n' ? 2 : 3;
        ++line_;
        continue;
      }
      // The line end is left unread so that Next counts it and marks the start of the following
      // line.
      if (c == '\n') break;
      if (c == '/' && pos_ + 1 < text_.size() &&
          (text_[pos_ + 1] == '/' || text_[pos_ + 1] == '*')) {
        SkipBlanksAndComments();
        out += ' ';
        continue;
      }
      if (c == '"') {
        // Keep strings whole so that a "//" inside one is not a comment.
        size_t end = pos_ + 1;
        while (end < text_.size() && text_[end] != '"' && text_[end] != '\n') {
          // A backslash takes the next character with it, so an escaped quote does not end the
          // string. This can step past the end of the text, which is why the result is clamped
          // below.
          end += text_[end] == '\\' ? 2 : 1;
        }
        end = std::min(end + 1, text_.size());
        out.append(text_.substr(pos_, end - pos_));
        pos_ = end;
        continue;
      }
      // Turns the carriage return of a CR LF line end into a blank that Trim can remove, so it
      // does not end up in a macro body or an include target.
      out += c == '\r' ? ' ' : c;
      ++pos_;
    }
    return out;
  }

  // Called with pos_ on a character that is neither blank nor a line end. The wide string test has
  // to come before the name test, or the L of L"text" would be read as a name.
  Token ReadToken() {
    char c = text_[pos_];
    if ((c == 'L' || c == 'l') && pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
      ++pos_;  // wide strings hold the same text
      return ReadString();
    }
    if (c == '"') return ReadString();
    if (IsIdentStart(c)) {
      size_t start = pos_;
      while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
      return Make(TokenKind::kName, std::string(text_.substr(start, pos_ - start)));
    }
    if (std::isdigit(static_cast<unsigned char>(c))) return ReadNumber();
    // Tried before the single characters, since "<<" would otherwise come out as two "<" tokens. A
    // lone "=" is in neither list and is an error.
    static constexpr std::string_view kTwoChar[] = {"&&", "||", "==", "!=", "<=", ">=", "<<", ">>"};
    for (std::string_view op : kTwoChar) {
      if (text_.substr(pos_, 2) == op) {
        pos_ += 2;
        return Make(TokenKind::kPunct, std::string(op));
      }
    }
    if (std::string_view(",|&^+-*/%~!(){}<>").find(c) != std::string_view::npos) {
      ++pos_;
      return Make(TokenKind::kPunct, std::string(1, c));
    }
    Fail(*file_, line_, std::string("unexpected character '") + c + "'");
  }

  // Takes the whole run of letters and digits first and validates it afterwards, so "12ab" is
  // reported as one bad number rather than read as 12 followed by a name.
  Token ReadNumber() {
    size_t start = pos_;
    while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
    std::string word(text_.substr(start, pos_ - start));
    size_t digitsEnd = word.size();
    // Strips suffixes such as L or UL. None of these letters is a hex digit, so a hex value loses
    // nothing: 0x10L becomes 0x10.
    while (digitsEnd > 0 && (word[digitsEnd - 1] == 'L' || word[digitsEnd - 1] == 'l' ||
                             word[digitsEnd - 1] == 'U' || word[digitsEnd - 1] == 'u')) {
      --digitsEnd;
    }
    std::string digits = word.substr(0, digitsEnd);
    bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    // C rules for the base: 0x10 is 16, 010 is 8 and 10 is 10. A single "0" is read as decimal,
    // with the same result.
    int base = hex ? 16 : (digits.size() > 1 && digits[0] == '0' ? 8 : 10);
    const char* first = digits.c_str() + (hex ? 2 : 0);
    char* end = nullptr;
    unsigned long long v = std::strtoull(first, &end, base);
    // strtoull stops at the first character that does not fit the base, so anything left over,
    // like the 9 in 09, makes the number invalid.
    if (digits.empty() || *end != '\0' || (hex && digits.size() == 2)) {
      Fail(*file_, line_, "bad number '" + word + "'");
    }
    Token t = Make(TokenKind::kNumber, word);
    // Values are 32-bit as in the resource compiler; 0x80000000 stays positive.
    t.value = static_cast<long>(static_cast<uint32_t>(v));
    return t;
  }

  // Decodes escapes while reading, so the token holds the final bytes. A string cannot cross a
  // line end: a bare one fails as unclosed, and one after a backslash falls into the unknown
  // escape branch.
  Token ReadString() {
    Token t = Make(TokenKind::kString, "");
    ++pos_;  // opening quote
    std::string& out = t.text;
    for (;;) {
      if (pos_ >= text_.size() || text_[pos_] == '\n') Fail(*file_, t.line, "string is not closed");
      char c = text_[pos_++];
      if (c == '"') {
        // A doubled quote stands for one quote inside the string: "say ""hi""" yields say "hi".
        if (pos_ < text_.size() && text_[pos_] == '"') {
          out += '"';
          ++pos_;
          continue;
        }
        return t;
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) Fail(*file_, t.line, "string is not closed");
      char e = text_[pos_++];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'a':
          out += '\a';
          break;
        case '\\':
          out += '\\';
          break;
        case '"':
          out += '"';
          break;
        case '\'':
          out += '\'';
          break;
        case 'x':
        case 'X': {
          int v = 0, n = 0;
          // Takes at most two hex digits, so "\x41B" is the byte 0x41 followed by the letter B.
          // For 41 the value goes 4, then 4 * 16 + 1 = 65.
          while (n < 2 && pos_ < text_.size() &&
                 std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
            char h = text_[pos_++];
            v = v * 16 + (std::isdigit(static_cast<unsigned char>(h))
                              ? h - '0'
                              : std::tolower(static_cast<unsigned char>(h)) - 'a' + 10);
            ++n;
          }
          if (n == 0) Fail(*file_, line_, "\\x without hex digits in string");
          out += static_cast<char>(v);
          break;
        }
        default:
          // One to three octal digits, the first already in e. For "\101" the value goes 1, then
          // 8, then 65. Larger values such as "\777" are cut to one char by the cast.
          if (e >= '0' && e <= '7') {
            int v = e - '0', n = 1;
            while (n < 3 && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '7') {
              v = v * 8 + (text_[pos_++] - '0');
              ++n;
            }
            out += static_cast<char>(v);
          } else {
            Fail(*file_, line_, std::string("unknown escape '\\") + e + "' in string");
          }
      }
    }
  }

  std::string_view text_;
  const std::string* file_;
  size_t pos_ = 0;
  int line_ = 1;
  bool atLineStart_ = true;
};

// Lexes a whole directive or #define body into tokens.
std::vector<Token> LexAll(std::string_view text, const std::string* file, int line) {
  Lexer lexer(text, file);
  std::vector<Token> out;
  std::string directive;
  for (;;) {
    Token t = lexer.Next(&directive);
    t.line = line;
    if (t.kind == TokenKind::kEnd) break;
    // A fragment starts at the beginning of a line as far as the lexer knows, so a leading '#'
    // would come back as a directive; it has no meaning here.
    if (t.kind == TokenKind::kPunct && t.text == "#") Fail(*file, line, "unexpected '#'");
    out.push_back(std::move(t));
  }
  return out;
}

// ---------------------------------------------------------------------------
// Symbols and expressions

struct Macro {
  // Kept as text and evaluated anew at each lookup, so a body may mention names that are defined
  // later.
  std::string body;  // the text after the name
  const std::string* file = nullptr;
  int line = 0;
  // True for "#define F(x) ...". Such a macro counts as defined but has no numeric value.
  bool functionLike = false;
};

// One evaluation through the definitions it names: the chain of them being
// worked out (a name met again refers to itself) and the operators nested
// over all of them, both bounded so no script can exhaust the stack.
struct Expansion {
  static constexpr size_t kMaxDefinitions = 64;
  static constexpr int kMaxNesting = 256;
  std::vector<std::string> names;
  int nesting = 0;
};

class SymbolTable {
 public:
  void Define(const std::string& name, Macro m) { macros_[name] = std::move(m); }
  void Undefine(const std::string& name) {
    macros_.erase(name);
    undefinedStandard_.insert(name);
  }
  bool IsDefined(const std::string& name) const {
    return macros_.count(name) > 0 ||
           (!undefinedStandard_.count(name) && StandardResourceSymbol(name).has_value());
  }
  // The numeric value of a name; nullopt when it is unknown or not a number.
  // A body that refers to itself, directly or not, is an error, and so is a
  // chain of definitions or of nested operators deeper than the limits
  // (counted over all definitions the value passes through).
  std::optional<long> Value(const std::string& name, Expansion* expansion = nullptr) const;

  const std::map<std::string, Macro>& macros() const { return macros_; }

 private:
  std::map<std::string, Macro> macros_;
  std::set<std::string> undefinedStandard_;
};

// Evaluates C-style integer expressions over tokens. Names are looked up in
// the symbol table; in #if, unknown names are 0 and defined(X) is known.
class Expression {
 public:
  // `expansion` is the evaluation this one is part of (a definition's body
  // within an expression); null for a new one.
  Expression(const std::vector<Token>& tokens, size_t* pos, const SymbolTable& symbols,
             bool preprocessor, Expansion* expansion = nullptr)
      : tokens_(tokens),
        pos_(*pos),
        symbols_(symbols),
        preprocessor_(preprocessor),
        expansion_(expansion != nullptr ? *expansion : own_) {}

  long Parse() { return Binary(0); }
  // Stops before a top-level '|': the style parser handles '|' and NOT itself.
  long ParseTerm() { return Binary(kOrLevel + 1); }

 private:
  static constexpr int kOrLevel = 2;

  const Token& Peek() const {
    // A shared end token spares callers the bounds check, and the reference stays valid because
    // the object is static.
    static const Token kEnd;
    return pos_ < tokens_.size() ? tokens_[pos_] : kEnd;
  }
  const Token& Take() {
    const Token& t = Peek();
    if (pos_ < tokens_.size()) ++pos_;
    return t;
  }
  [[noreturn]] void Error(const std::string& what) const {
    // Past the end, the last token supplies the position, because the end token has no file or
    // line.
    const Token& at =
        pos_ < tokens_.size() ? tokens_[pos_] : (tokens_.empty() ? Peek() : tokens_.back());
    Fail(at.file ? *at.file : std::string("?"), at.line, what);
  }

  // Precedence of the binary operators, a higher number binding tighter, in the order C uses.
  // Returns -1 for other punctuation such as ',' or ')', which ends an expression.
  static int Level(const std::string& op) {
    static const std::pair<const char*, int> kLevels[] = {
        {"||", 0}, {"&&", 1}, {"|", 2}, {"^", 3},  {"&", 4},  {"==", 5},
        {"!=", 5}, {"<", 6},  {">", 6}, {"<=", 6}, {">=", 6}, {"<<", 7},
        {">>", 7}, {"+", 8},  {"-", 8}, {"*", 9},  {"/", 9},  {"%", 9}};
    for (const auto& [name, level] : kLevels) {
      if (op == name) return level;
    }
    return -1;
  }

  // Precedence climbing: takes operators of at least minLevel. For 1|2+3 the right side of '|' is
  // read with level 3, so it swallows 2+3 = 5 and the result is 1|5 = 5.
  long Binary(int minLevel) {
    long left = Unary();
    for (;;) {
      const Token& t = Peek();
      int level = t.kind == TokenKind::kPunct ? Level(t.text) : -1;
      if (level < minLevel) return left;
      std::string op = Take().text;
      // Asking for one level higher makes equal operators group to the left: in 8-3-2 the first
      // right side is just 3, giving 5 and then 3.
      long right = Binary(level + 1);
      left = Apply(op, left, right);
    }
  }

  long Apply(const std::string& op, long a, long b) const {
    // Bit operations and shifts work on 32-bit unsigned values, while comparisons, division and
    // sums use the full long.
    uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
    // Checked before anything else, because integer division by zero is undefined behaviour in
    // C++.
    if ((op == "/" || op == "%") && b == 0) Error("division by zero");
    if (op == "||") return a || b;
    if (op == "&&") return a && b;
    if (op == "|") return static_cast<long>(ua | ub);
    if (op == "^") return static_cast<long>(ua ^ ub);
    if (op == "&") return static_cast<long>(ua & ub);
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    if (op == "<=") return a <= b;
    if (op == ">=") return a >= b;
    // The count is masked because shifting a 32-bit value by 32 or more is undefined; 1 << 33
    // therefore acts like 1 << 1. The shift right below is logical, so -1 >> 28 gives 15.
    if (op == "<<") return static_cast<long>(static_cast<uint32_t>(ua << (ub & 31)));
    if (op == ">>") return static_cast<long>(ua >> (ub & 31));
    // Sums and products wrap instead of overflowing; only 32 bits matter.
    unsigned long wa = static_cast<unsigned long>(a), wb = static_cast<unsigned long>(b);
    if (op == "+") return static_cast<long>(wa + wb);
    if (op == "-") return static_cast<long>(wa - wb);
    if (op == "*") return static_cast<long>(wa * wb);
    // Dividing the smallest long by -1 overflows, and so does the remainder, so both are handled
    // apart. The quotient is a negation done in unsigned arithmetic: 7 / -1 gives -7.
    if (b == -1) return op == "/" ? static_cast<long>(0UL - wa) : 0;
    if (op == "/") return a / b;
    return a % b;
  }

  long Unary() {
    // Each nested operator or parenthesis recurses; a limit keeps a hostile
    // script from exhausting the stack.
    struct Nesting {
      explicit Nesting(int* n) : n_(n) { ++*n_; }
      ~Nesting() { --*n_; }
      int* n_;
    } nesting(&expansion_.nesting);
    if (expansion_.nesting > Expansion::kMaxNesting) Error("expression nests too deep");
    const Token& t = Peek();
    if (t.kind == TokenKind::kPunct) {
      if (t.text == "-") {
        Take();
        return static_cast<long>(0UL - static_cast<unsigned long>(Unary()));
      }
      if (t.text == "+") {
        Take();
        return Unary();
      }
      if (t.text == "~") {
        Take();
        return static_cast<long>(~static_cast<uint32_t>(Unary()));
      }
      if (t.text == "!") {
        Take();
        return !Unary();
      }
      if (t.text == "(") {
        Take();
        long v = Binary(0);
        if (Peek().kind != TokenKind::kPunct || Peek().text != ")") {
          Error("expected ')', got " + Describe(Peek()));
        }
        Take();
        return v;
      }
    }
    if (t.kind == TokenKind::kNumber) return Take().value;
    if (t.kind == TokenKind::kName) {
      std::string name = Take().text;
      if (preprocessor_ && name == "defined") return Defined();
      std::optional<long> v = symbols_.Value(name, &expansion_);
      if (v) return *v;
      if (preprocessor_) return 0;
      if (symbols_.IsDefined(name)) Error("'" + name + "' is not a number");
      Error("unknown name '" + name + "'");
    }
    Error("expected a number, got " + Describe(t));
  }

  // Accepts both defined(X) and defined X. The name counts as defined even when its macro has no
  // numeric value.
  long Defined() {
    bool paren = Peek().kind == TokenKind::kPunct && Peek().text == "(";
    if (paren) Take();
    if (Peek().kind != TokenKind::kName) Error("expected a name after 'defined'");
    long v = symbols_.IsDefined(Take().text) ? 1 : 0;
    if (paren) {
      if (Peek().kind != TokenKind::kPunct || Peek().text != ")") Error("expected ')'");
      Take();
    }
    return v;
  }

  const std::vector<Token>& tokens_;
  size_t& pos_;
  const SymbolTable& symbols_;
  bool preprocessor_;
  Expansion own_;
  Expansion& expansion_;
};

std::optional<long> SymbolTable::Value(const std::string& name, Expansion* expansion) const {
  auto it = macros_.find(name);
  if (it == macros_.end()) {
    if (undefinedStandard_.count(name)) return std::nullopt;
    return StandardResourceSymbol(name);
  }
  const Macro& m = it->second;
  if (m.functionLike) return std::nullopt;
  Expansion own;
  Expansion& e = expansion != nullptr ? *expansion : own;
  if (std::find(e.names.begin(), e.names.end(), name) != e.names.end())
    Fail(*m.file, m.line, "definition of '" + name + "' refers to itself");
  if (e.names.size() >= Expansion::kMaxDefinitions)
    Fail(*m.file, m.line,
         "definition of '" + name + "' nests too deep: more than " +
             std::to_string(Expansion::kMaxDefinitions) + " definitions within each other");
  std::vector<Token> tokens = LexAll(m.body, m.file, m.line);
  if (tokens.empty()) return std::nullopt;
  for (const Token& t : tokens) {
    if (t.kind == TokenKind::kString) return std::nullopt;
  }
  // The body's value is worked out as a part of the expression that named
  // it: the definitions it passes through and its operators count there.
  e.names.push_back(name);
  size_t pos = 0;
  long v = Expression(tokens, &pos, *this, false, &e).Parse();
  e.names.pop_back();
  if (pos != tokens.size()) return std::nullopt;
  return v;
}

// ---------------------------------------------------------------------------
// Preprocessing: directives are obeyed, the other tokens collected in order.

class Preprocessor {
 public:
  Preprocessor(SymbolTable* symbols, std::string_view resourceHText,
               std::vector<std::unique_ptr<std::string>>* fileNames)
      : symbols_(symbols), resourceH_(resourceHText), fileNames_(fileNames) {}

  // Reads one file and calls itself through Include for the resource header. The header's tokens
  // and definitions land in the same list and table, at the point of the #include.
  void Run(std::string_view text, const std::string& fileName, std::vector<Token>* out,
           int depth = 0) {
    const std::string* file = Intern(fileName);
    Lexer lexer(text, file);
    // Each file closes the #if blocks it opens and no others: an included
    // header's #endif cannot end the #if around its own #include.
    const size_t conditionDepth = conditions_.size();
    const size_t outerBase = fileBase_;
    fileBase_ = conditionDepth;
    std::string directive;
    for (;;) {
      Token t = lexer.Next(&directive);
      if (t.kind == TokenKind::kEnd) break;
      if (t.kind == TokenKind::kPunct && t.text == "#") {
        Directive(directive, file, t.line, out, depth);
        continue;
      }
      // Skipped branches are still split into tokens, because the directives that end them have to
      // be found; their tokens are just not kept.
      if (Active()) out->push_back(std::move(t));
    }
    if (conditions_.size() != conditionDepth) {
      // Names the line of the innermost #if still open, which tells more than the end of the file
      // would.
      Fail(*file, conditions_.back().line, "#if without #endif");
    }
    fileBase_ = outerBase;
  }

 private:
  // One entry per open #if. An entry is pushed even inside a skipped branch, so that its #endif is
  // matched with it and not with an outer #if.
  struct Condition {
    bool parentActive;
    bool active;
    bool taken;  // a branch of this #if was taken already
    bool sawElse;
    int line;
  };

  // The last entry is enough, since its active flag already takes the enclosing blocks into
  // account through parentActive.
  bool Active() const { return conditions_.empty() || conditions_.back().active; }

  // Each name lives in its own heap string, so pointers held by tokens and macros stay valid when
  // the vector grows. Returns a new copy even for a name seen before.
  const std::string* Intern(const std::string& name) {
    fileNames_->push_back(std::make_unique<std::string>(name));
    return fileNames_->back().get();
  }

  // Cuts off the first identifier and the blanks behind it: "define IDC_LIST 40" gives "define"
  // and "IDC_LIST 40". The first part is empty when the text starts with something else, such as a
  // quote.
  static std::pair<std::string, std::string> SplitWord(const std::string& text) {
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return {"", ""};
    size_t e = b;
    while (e < text.size() && IsIdentChar(text[e])) ++e;
    size_t rest = text.find_first_not_of(" \t", e);
    return {text.substr(b, e - b), rest == std::string::npos ? "" : text.substr(rest)};
  }

  static std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
  }

  bool Evaluate(const std::string& expr, const std::string* file, int line) {
    std::vector<Token> tokens = LexAll(expr, file, line);
    if (tokens.empty()) Fail(*file, line, "#if without a condition");
    size_t pos = 0;
    long v = Expression(tokens, &pos, *symbols_, true).Parse();
    if (pos != tokens.size()) Fail(*file, line, "unexpected " + Describe(tokens[pos]) + " in #if");
    return v != 0;
  }

  void Directive(const std::string& text, const std::string* file, int line,
                 std::vector<Token>* out, int depth) {
    auto [word, rest] = SplitWord(text);
    // A condition inside a skipped branch is not evaluated, so names or syntax that make no sense
    // there raise no error.
    if (word == "if" || word == "ifdef" || word == "ifndef") {
      bool parent = Active();
      bool value = false;
      if (parent) {
        if (word == "if") {
          value = Evaluate(rest, file, line);
        } else {
          std::string name = SplitWord(rest).first;
          if (name.empty()) Fail(*file, line, "#" + word + " without a name");
          value = symbols_->IsDefined(name) == (word == "ifdef");
        }
      }
      conditions_.push_back({parent, parent && value, parent && value, false, line});
      return;
    }
    if (word == "elif" || word == "else" || word == "endif") {
      // Compared with fileBase_ rather than zero, so that a header cannot close or switch a block
      // opened by the file that includes it.
      if (conditions_.size() <= fileBase_) Fail(*file, line, "#" + word + " without #if");
      Condition& c = conditions_.back();
      if (word == "endif") {
        conditions_.pop_back();
        return;
      }
      if (c.sawElse) Fail(*file, line, "#" + word + " after #else");
      if (word == "else") {
        c.sawElse = true;
        c.active = c.parentActive && !c.taken;
      } else {
        // The condition is evaluated last and only if it can matter. With "#if 0, #elif 1, #else"
        // the #elif becomes active and sets taken, which then keeps the #else off.
        c.active = c.parentActive && !c.taken && Evaluate(rest, file, line);
      }
      c.taken = c.taken || c.active;
      return;
    }
    // Conditionals were dealt with above because they must be followed in skipped text too; the
    // directives below have effects and are ignored there.
    if (!Active()) return;
    if (word == "define") {
      auto [name, body] = SplitWord(rest);
      if (name.empty() || !IsIdentStart(name[0])) Fail(*file, line, "#define without a name");
      Macro m;
      m.file = file;
      m.line = line;
      size_t nameEnd = rest.find(name) + name.size();
      // The parenthesis must touch the name: "#define F(x)" is function-like, while "#define F
      // (1)" is a plain macro with the body "(1)". SplitWord drops the blanks between, so this has
      // to be read from rest.
      m.functionLike = nameEnd < rest.size() && rest[nameEnd] == '(';
      m.body = Trim(body);
      symbols_->Define(name, std::move(m));
    } else if (word == "undef") {
      std::string name = SplitWord(rest).first;
      if (name.empty()) Fail(*file, line, "#undef without a name");
      symbols_->Undefine(name);
    } else if (word == "include") {
      Include(Trim(rest), file, line, out, depth);
    } else if (word == "error") {
      Fail(*file, line, "#error " + Trim(rest));
    } else if (word == "pragma" || word == "line" || word.empty()) {
      // Code pages and line markers change nothing in what is read.
    } else {
      Fail(*file, line, "unknown directive '#" + word + "'");
    }
  }

  // A quoted include whose file name is resource.h reads the resource
  // header; anything else (<windows.h>, "winres.h", ...) supplies only
  // standard names, which are built in.
  void Include(const std::string& target, const std::string* file, int line,
               std::vector<Token>* out, int depth) {
    if (target.size() < 2 || !((target.front() == '"' && target.back() == '"') ||
                               (target.front() == '<' && target.back() == '>'))) {
      Fail(*file, line, "#include expects \"file\" or <file>");
    }
    if (target.front() == '<') return;
    std::string path = target.substr(1, target.size() - 2);
    size_t slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string lower;
    for (char c : base) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != "resource.h") return;
    if (depth >= 8) Fail(*file, line, "#include nests too deep");
    Run(resourceH_, path, out, depth + 1);
  }

  SymbolTable* symbols_;
  std::string_view resourceH_;
  std::vector<std::unique_ptr<std::string>>* fileNames_;
  std::vector<Condition> conditions_;
  // The conditional directives of the current file may not touch entries below this index. Run
  // sets it on entry and restores it before returning.
  size_t fileBase_ = 0;  // conditions_ opened outside the file being read
};

// ---------------------------------------------------------------------------
// Resource statements

class ScriptParser {
 public:
  ScriptParser(const std::vector<Token>& tokens, const SymbolTable& symbols,
               const std::string& fileName)
      : tokens_(tokens), symbols_(symbols), fileName_(fileName) {}

  // Adds to the maps it is given, replacing entries with the same id. After an error they may be
  // half filled, so the caller passes copies.
  void Run(std::map<int, DialogTemplate>* dialogs, std::map<unsigned, std::string>* strings) {
    dialogs_ = dialogs;
    strings_ = strings;
    while (Peek().kind != TokenKind::kEnd) Statement();
  }

 private:
  // References returned here stay valid while parsing moves on, because the token list does not
  // change; methods rely on that when they keep a token for a later message.
  const Token& Peek(size_t ahead = 0) const {
    static const Token kEnd;
    return pos_ + ahead < tokens_.size() ? tokens_[pos_ + ahead] : kEnd;
  }
  const Token& Take() {
    const Token& t = Peek();
    if (pos_ < tokens_.size()) ++pos_;
    return t;
  }
  [[noreturn]] void Error(const std::string& what) const {
    const Token& t = Peek();
    // The end token has no file or line, so the last real token stands in for it.
    if (t.kind == TokenKind::kEnd) {
      const Token* last = tokens_.empty() ? nullptr : &tokens_.back();
      Fail(last ? *last->file : fileName_, last ? last->line : 1, what);
    }
    Fail(*t.file, t.line, what);
  }
  // Keywords are matched in the exact case given, so a lower-case "begin" is an ordinary name.
  bool IsWord(const Token& t, std::string_view w) const {
    return t.kind == TokenKind::kName && t.text == w;
  }
  bool IsPunct(const Token& t, std::string_view p) const {
    return t.kind == TokenKind::kPunct && t.text == p;
  }
  bool IsBegin(const Token& t) const { return IsWord(t, "BEGIN") || IsPunct(t, "{"); }
  bool IsEnd(const Token& t) const { return IsWord(t, "END") || IsPunct(t, "}"); }

  void Expect(std::string_view punct) {
    if (!IsPunct(Peek(), punct))
      Error("expected '" + std::string(punct) + "', got " + Describe(Peek()));
    Take();
  }
  bool TakeComma() {
    if (!IsPunct(Peek(), ",")) return false;
    Take();
    return true;
  }
  void ExpectBegin(const std::string& what) {
    if (!IsBegin(Peek())) Error("expected BEGIN or '{' " + what + ", got " + Describe(Peek()));
    Take();
  }
  std::string ExpectString(const std::string& what) {
    if (Peek().kind != TokenKind::kString) Error("expected " + what + ", got " + Describe(Peek()));
    return Take().text;
  }

  long Number() { return Expression(tokens_, &pos_, symbols_, false).Parse(); }

  // A style: terms joined by '|', each a value to set or NOT a value to clear,
  // applied in order to the default bits.
  // When typeMask is given and a set term has bits in it, the type bits of
  // the defaults are dropped first.
  uint32_t Style(uint32_t bits, uint32_t typeMask = 0) {
    struct Term {
      bool clear;
      uint32_t value;
    };
    std::vector<Term> terms;
    for (;;) {
      bool clear = IsWord(Peek(), "NOT");
      if (clear) Take();
      terms.push_back(
          {clear, static_cast<uint32_t>(Expression(tokens_, &pos_, symbols_, false).ParseTerm())});
      if (!IsPunct(Peek(), "|")) break;
      Take();
    }
    for (const Term& t : terms) {
      if (!t.clear && (t.value & typeMask)) bits &= ~typeMask;
    }
    for (const Term& t : terms) bits = t.clear ? bits & ~t.value : bits | t.value;
    return bits;
  }

  void SkipMemoryOptions() {
    while (Peek().kind == TokenKind::kName && OneOf(Peek().text, kMemoryOptions)) Take();
  }

  // STRINGTABLE and LANGUAGE come without a name in front. Other resources are recognised by their
  // second token, so one token of lookahead decides before anything is consumed.
  void Statement() {
    const Token& t = Peek();
    if (IsWord(t, "STRINGTABLE")) {
      Take();
      StringTable();
      return;
    }
    if (IsWord(t, "LANGUAGE")) {
      Take();
      Number();
      Expect(",");
      Number();
      return;
    }
    if (t.kind != TokenKind::kName && t.kind != TokenKind::kNumber &&
        t.kind != TokenKind::kString) {
      Error("expected a resource, got " + Describe(t));
    }
    const Token& type = Peek(1);
    if (IsWord(type, "DIALOG") || IsWord(type, "DIALOGEX")) {
      Dialog();
      return;
    }
    // Types given by number or string are accepted unseen, since scripts may define their own; a
    // type given as a name must be in the list, so a misspelt keyword is reported.
    bool knownType = type.kind == TokenKind::kNumber || type.kind == TokenKind::kString ||
                     (type.kind == TokenKind::kName && OneOf(type.text, kOtherResourceTypes));
    if (!knownType) {
      // Consumes the name so that the error is placed at the type.
      Take();
      Error("unknown resource type " + Describe(Peek()) + " after " + Describe(t));
    }
    SkipResource();
  }

  // Any other resource: either a file name ends it or a block follows.
  void SkipResource() {
    const Token& name = Take();
    // Taken without a look because the type may itself be a string, which the loop would mistake
    // for the file name that ends the resource.
    Take();  // the type
    for (;;) {
      const Token& t = Peek();
      if (t.kind == TokenKind::kEnd) Error("resource '" + name.text + "' has no body");
      if (t.kind == TokenKind::kString) {
        Take();
        return;
      }
      if (IsBegin(t)) {
        SkipBlock();
        return;
      }
      Take();
    }
  }

  void SkipBlock() {
    // Remembered from the opening token, because the end token met when END is missing has no
    // position of its own.
    int line = Peek().line;
    const std::string* file = Peek().file;
    int nesting = 0;
    // The opening token is counted in the first round, so the loop ends just after its matching
    // END, with inner blocks passed over.
    do {
      const Token& t = Take();
      if (t.kind == TokenKind::kEnd) Fail(*file, line, "BEGIN without END");
      if (IsBegin(t)) ++nesting;
      if (IsEnd(t)) --nesting;
    } while (nesting > 0);
  }

  void ResourceOptions() {
    for (;;) {
      if (IsWord(Peek(), "LANGUAGE")) {
        Take();
        Number();
        Expect(",");
        Number();
      } else if (IsWord(Peek(), "CHARACTERISTICS") || IsWord(Peek(), "VERSION")) {
        Take();
        Number();
      } else {
        return;
      }
    }
  }

  void StringTable() {
    SkipMemoryOptions();
    ResourceOptions();
    ExpectBegin("after STRINGTABLE");
    while (!IsEnd(Peek())) {
      if (Peek().kind == TokenKind::kEnd) Error("STRINGTABLE without END");
      // Kept so that errors about the id point at the id and not at the token behind the text.
      const Token& at = Peek();
      long id = Number();
      if (id < 0 || id > 0xFFFF)
        Fail(*at.file, at.line, "string id " + std::to_string(id) + " is out of range");
      TakeComma();
      std::string text = ExpectString("the text of string " + std::to_string(id));
      // The set knows the ids of this run only. The output map may already hold strings of an
      // earlier script, and those may be replaced.
      if (!seenStrings_.insert(static_cast<unsigned>(id)).second) {
        Fail(*at.file, at.line, "string " + std::to_string(id) + " is defined twice");
      }
      (*strings_)[static_cast<unsigned>(id)] = std::move(text);
    }
    Take();
  }

  int ResourceId(const Token& at) {
    if (at.kind == TokenKind::kString) Error("resource names must be numbers here");
    // Checked ahead of Number to give a message that speaks of the resource id instead of an
    // unknown name in an expression.
    if (at.kind == TokenKind::kName && !symbols_.Value(at.text)) {
      Error("unknown resource id '" + at.text + "'");
    }
    long id = Number();
    if (id < 0 || id > 0xFFFF)
      Fail(*at.file, at.line, "resource id " + std::to_string(id) + " is out of range");
    return static_cast<int>(id);
  }

  // Called with pos_ on the name while the next token is known to be DIALOG or DIALOGEX. The
  // result goes into the map only after the closing END, so a failed dialog is not stored.
  void Dialog() {
    const Token& at = Peek();
    DialogTemplate d;
    d.line = at.line;
    d.id = ResourceId(at);
    // The id expression ends before the keyword, because a name is not an operator, so this token
    // is the keyword that Statement saw.
    d.extended = Take().text == "DIALOGEX";
    SkipMemoryOptions();
    d.x = static_cast<int>(Number());
    Expect(",");
    d.y = static_cast<int>(Number());
    Expect(",");
    d.cx = static_cast<int>(Number());
    Expect(",");
    d.cy = static_cast<int>(Number());
    if (d.cx < 0 || d.cy < 0) {
      Fail(*at.file, at.line, "dialog " + std::to_string(d.id) + " has a negative size");
    }
    if (d.extended && TakeComma()) Number();  // help id
    bool hasStyle = false, hasCaption = false;
    // The statements between the size and BEGIN may come in any order, and a repeated one
    // overrides the earlier. Effects that depend on several of them wait until after the loop.
    for (;;) {
      const Token& t = Peek();
      if (IsWord(t, "STYLE")) {
        Take();
        d.style = Style(0);
        hasStyle = true;
      } else if (IsWord(t, "EXSTYLE")) {
        Take();
        d.exStyle = Style(0);
      } else if (IsWord(t, "CAPTION")) {
        Take();
        d.caption = ExpectString("the caption");
        hasCaption = true;
      } else if (IsWord(t, "FONT")) {
        Take();
        d.fontSize = static_cast<int>(Number());
        Expect(",");
        d.fontName = ExpectString("the font name");
        if (TakeComma()) {
          d.fontWeight = static_cast<int>(Number());
          if (TakeComma()) {
            d.fontItalic = Number() != 0;
            if (TakeComma()) Number();  // character set
          }
        }
      } else if (IsWord(t, "MENU") || IsWord(t, "CLASS")) {
        Take();
        // The menu or class name is a single token and is dropped.
        Take();
      } else if (IsWord(t, "LANGUAGE") || IsWord(t, "CHARACTERISTICS") || IsWord(t, "VERSION")) {
        ResourceOptions();
      } else {
        break;
      }
    }
    if (!hasStyle) d.style = kDefaultDialogStyle;
    // Applied after the loop so that a STYLE written behind CAPTION does not overwrite the bit.
    if (hasCaption) d.style |= kCaption;
    if (!d.fontName.empty()) d.style |= kSetFont;
    ExpectBegin("to start the controls of dialog " + std::to_string(d.id));
    while (!IsEnd(Peek())) {
      if (Peek().kind == TokenKind::kEnd) Error("dialog " + std::to_string(d.id) + " has no END");
      d.controls.push_back(Control(d.extended));
    }
    Take();
    // Checked against this script alone; a dialog left from an earlier script with the same id is
    // replaced.
    if (!seenDialogs_.insert(d.id).second) {
      Fail(*at.file, at.line, "dialog " + std::to_string(d.id) + " is defined twice");
    }
    (*dialogs_)[d.id] = std::move(d);
  }

  // A name is returned as spelled, not as its value: ICON IDI_APP gives the text "IDI_APP", even
  // if that name is defined as a number.
  std::string ControlText() {
    const Token& t = Peek();
    if (t.kind == TokenKind::kString) return Take().text;
    if (t.kind == TokenKind::kName || t.kind == TokenKind::kNumber) {
      // An icon's resource given by name or number.
      return Take().text;
    }
    Error("expected the control's text, got " + Describe(t));
  }

  // The id and line of the control must be set beforehand, since the message about a negative size
  // uses them.
  void Rectangle(DialogControl* c, bool sizeOptional) {
    c->x = static_cast<int>(Number());
    Expect(",");
    c->y = static_cast<int>(Number());
    // An ICON may stop after its position; cx and cy then keep what they had on entry.
    if (sizeOptional && !IsPunct(Peek(), ",")) return;
    Expect(",");
    c->cx = static_cast<int>(Number());
    Expect(",");
    c->cy = static_cast<int>(Number());
    if (c->cx < 0 || c->cy < 0) {
      Fail(*tokens_[pos_ - 1].file, c->line,
           "control " + std::to_string(c->id) + " has a negative size");
    }
  }

  // Reads one control in either of two layouts. CONTROL has text, id, class, style and rectangle;
  // the others have an optional text, id and rectangle, with the style last and optional. Both may
  // end with an extended style.
  DialogControl Control(bool extended) {
    const Token& kw = Peek();
    if (kw.kind != TokenKind::kName) Error("expected a control, got " + Describe(kw));
    DialogControl c;
    c.kindKeyword = kw.text;
    c.line = kw.line;
    Take();
    if (c.kindKeyword == "CONTROL") {
      c.text = ControlText();
      Expect(",");
      // The cast keeps the low 32 bits, so -1 and 0xFFFFFFFF both become the id -1 used by
      // IDC_STATIC.
      c.id = static_cast<int>(Number());
      Expect(",");
      if (Peek().kind == TokenKind::kString) {
        c.className = Take().text;
      } else if (Peek().kind == TokenKind::kName && OneOf(Upper(Peek().text), kBareClassNames)) {
        c.className = Take().text;
      } else {
        Error("expected the control's class, got " + Describe(Peek()));
      }
      // Window classes are named without regard to case; the standard ones
      // are kept in capitals so that callers compare one spelling.
      if (OneOf(Upper(c.className), kBareClassNames)) c.className = Upper(c.className);
      Expect(",");
      // No type mask is given, so the written terms are or-ed into child and visible, and NOT can
      // clear those two.
      c.style = Style(kChildVisible);
      Expect(",");
      Rectangle(&c, false);
      if (TakeComma()) c.exStyle = Style(0);
    } else {
      const ControlKind* kind = nullptr;
      for (const ControlKind& k : kControlKinds) {
        if (c.kindKeyword == k.keyword) kind = &k;
      }
      if (!kind) Error("unknown control '" + c.kindKeyword + "'");
      c.className = kind->className;
      if (kind->hasText) {
        c.text = ControlText();
        Expect(",");
      }
      c.id = static_cast<int>(Number());
      Expect(",");
      Rectangle(&c, c.kindKeyword == "ICON");
      c.style = kChildVisible | kind->style;
      if (TakeComma()) {
        // Starts from the statement's defaults, so for a PUSHBUTTON the tab stop remains unless
        // NOT WS_TABSTOP is written.
        c.style = Style(c.style, kind->typeMask);
        if (TakeComma()) c.exStyle = Style(0);
      }
    }
    // In a plain DIALOG a further comma is left unread and fails as the start of the next control.
    if (extended && TakeComma()) Number();         // help id
    if (extended && IsBegin(Peek())) SkipBlock();  // control data
    return c;
  }

  const std::vector<Token>& tokens_;
  size_t pos_ = 0;
  const SymbolTable& symbols_;
  const std::string& fileName_;
  std::map<int, DialogTemplate>* dialogs_ = nullptr;
  std::map<unsigned, std::string>* strings_ = nullptr;
  // Ids met in this run, kept apart from the output maps because those can start out with entries
  // from earlier scripts.
  std::set<int> seenDialogs_;
  std::set<unsigned> seenStrings_;
};

}  // namespace

// Returns the first match, which matters for ids shared by several controls, such as -1 for static
// texts. The pointer refers into controls and is valid as long as that vector is not changed.
const DialogControl* DialogTemplate::FindControl(int controlId) const {
  for (const DialogControl& c : controls) {
    if (c.id == controlId) return &c;
  }
  return nullptr;
}

// Adds a script to what earlier calls have read. Everything is built in local copies and moved
// into the object at the end, so a failed call changes nothing but the error text.
bool ResourceScript::Parse(std::string_view rcText, std::string_view resourceHText,
                           std::string* error, std::string_view fileName) {
  // Static because macros keep a pointer to their file name.
  static const std::string kEarlier = "(earlier script)";
  SymbolTable symbols;
  for (const auto& [name, value] : symbols_) {
    // Earlier values enter as macros with a decimal body; -1 becomes "-1" and is evaluated back to
    // -1. The new script can therefore use, redefine or undefine them.
    symbols.Define(name, Macro{std::to_string(value), &kEarlier, 0, false});
  }
  std::map<int, DialogTemplate> dialogs = dialogs_;
  std::map<unsigned, std::string> strings = strings_;
  std::map<std::string, long, std::less<>> values;
  // Declared outside the try block so that the names outlive the tokens and are still there when
  // the macro values are worked out below.
  std::vector<std::unique_ptr<std::string>> fileNames;
  try {
    std::string file(fileName);
    std::vector<Token> tokens;
    Preprocessor(&symbols, resourceHText, &fileNames).Run(rcText, file, &tokens);
    // Runs when all directives have been obeyed, so a name stands for its last definition
    // throughout the script, even in statements written above that definition.
    ScriptParser(tokens, symbols, file).Run(&dialogs, &strings);
    for (const auto& [name, macro] : symbols.macros()) {
      // A name that no statement used may still be circular; it simply has
      // no value then.
      try {
        // Macros without a numeric value, such as include guards or strings, are left out and
        // cannot be found later.
        if (std::optional<long> v = symbols.Value(name)) values[name] = *v;
      } catch (const ParseError&) {
      }
    }
  } catch (const ParseError& e) {
    if (error) *error = e.message;
    return false;
  }
  dialogs_ = std::move(dialogs);
  strings_ = std::move(strings);
  // Replaces the old symbols instead of merging, because the surviving ones came back through the
  // macros. A name removed by #undef is dropped this way.
  symbols_ = std::move(values);
  return true;
}

// Returns null for an unknown id. The pointer refers into the stored map, so it must not be kept
// across a later successful Parse, which replaces the map.
const DialogTemplate* ResourceScript::FindDialog(int id) const {
  auto it = dialogs_.find(id);
  return it == dialogs_.end() ? nullptr : &it->second;
}

const std::string* ResourceScript::FindString(unsigned id) const {
  auto it = strings_.find(id);
  return it == strings_.end() ? nullptr : &it->second;
}

std::optional<long> ResourceScript::FindSymbol(std::string_view name) const {
  // The script's own definition comes first, so it wins over a built-in name of the same spelling.
  auto it = symbols_.find(name);
  if (it != symbols_.end()) return it->second;
  return StandardResourceSymbol(name);
}

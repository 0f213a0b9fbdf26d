/*
 * Parses registry file text into a map from full key path to values and answers the Win32 read
 * calls from that map. LoadRegistryFile hands the bytes to LoadRegistryText, which decodes them
 * and runs RegFileParser. RegOpenKeyExA then ties a new handle number to a path, and
 * RegQueryValueExA goes from handle to path to key anew on each call. Since handles store paths
 * and not pointers, they cannot dangle when the keys are replaced or cleared. Paths and value
 * names are lower-cased both when stored and when looked up, which makes the lookups
 * case-insensitive.
 */
#include "platform/win32/registry.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/win32/input_file.h"
#include "platform/win32/unicode.h"

namespace {

// Holds the bytes just as RegQueryValueExA copies them out, whatever the type.
struct Value {
  DWORD type = REG_SZ;
  std::vector<BYTE> data;  // strings hold their terminating zero
};

struct Key {
  std::map<std::string, Value> values;  // by lower-case name; "" is the default value
};

using KeyMap = std::map<std::string, Key>;  // by lower-case full path "hkey_local_machine\..."

// A local static is built on first use, so the map is ready even for a call made during static
// initialization.
KeyMap& Keys() {
  static KeyMap keys;
  return keys;
}

// Open handles: handle number → lower-case full path of the key.
std::map<std::uintptr_t, std::string>& Handles() {
  static std::map<std::uintptr_t, std::string> handles;
  return handles;
}

// Numbers count up and are not recycled on close, so a stale handle is reported as invalid and
// does not reach another key.
std::uintptr_t& NextHandle() {
  static std::uintptr_t next = 0x1000;
  return next;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct Root {
  std::uintptr_t handle;
  const char* name;
};

// The numbers must match the HKEY_ macros in the header, and the names must be lower-case because
// they are compared with folded paths.
constexpr Root kRoots[] = {
    {0x80000000u, "hkey_classes_root"},
    {0x80000001u, "hkey_current_user"},
    {0x80000002u, "hkey_local_machine"},
    {0x80000003u, "hkey_users"},
};

// The lower-case full path of an open key or root, or false.
bool PathOfHandle(HKEY key, std::string& path) {
  const auto number = reinterpret_cast<std::uintptr_t>(key);
  // Roots are matched here and have no entry in Handles, so they are not counted as open and
  // RegCloseKey refuses them.
  for (const Root& root : kRoots) {
    if (root.handle == number) {
      path = root.name;
      return true;
    }
  }
  auto it = Handles().find(number);
  if (it == Handles().end()) return false;
  path = it->second;
  return true;
}

// Joins a key path and a relative subkey path, dropping empty pieces, so that
// "a\\b\\", "a\\\\b" and "a\\b" all name the same key.
std::string JoinPath(std::string base, std::string_view sub) {
  std::string piece;
  // Adds the collected piece, if any, to the path. With base "hkey_users" and sub "Soft\\\\App\\"
  // as a C literal, the empty pieces fall away and the path ends in soft and app, each after one
  // backslash. The base is not folded, so it must be lower-case already.
  auto flush = [&] {
    if (!piece.empty()) {
      if (!base.empty()) base += '\\';
      base += Lower(piece);
      piece.clear();
    }
  };
  for (char c : sub) {
    if (c == '\\') {
      flush();
    } else {
      piece += c;
    }
  }
  flush();
  return base;
}

// A key exists when the file named it or named a key below it: parents are
// not stored apiece, so a key path thousands of levels deep costs its own
// length once, not the length of every one of its prefixes.
bool KeyExists(const KeyMap& keys, const std::string& path) {
  if (keys.count(path) != 0) return true;
  const std::string prefix = path + '\\';
  // The map is sorted, so the first entry not before the prefix is a key below path if there is
  // one. The backslash in the prefix keeps "a\bc" from counting as a child of "a\b".
  auto below = keys.lower_bound(prefix);
  return below != keys.end() && below->first.compare(0, prefix.size(), prefix) == 0;
}

// Removes the key and every key below it: those sort from "path\\" up to,
// not including, "path]" (']' follows '\\' in the character set).
void RemoveKeyTree(KeyMap& keys, const std::string& path) {
  // The key itself needs its own erase: other keys, such as "path!", sort between "path" and its
  // first child.
  keys.erase(path);
  keys.erase(keys.lower_bound(path + '\\'), keys.lower_bound(path + ']'));
}

// ---- registry file reader ----

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Reads registry text line by line into the caller's map and stops at the first error, with
// earlier lines already stored. A key line sets current_, and the value lines after it go to that
// key. The name and the map are held by reference, so both must outlive the parser.
class RegFileParser {
 public:
  RegFileParser(const std::string& name, KeyMap& keys) : name_(name), keys_(keys) {}

  bool Parse(std::string_view text, std::string* err) {
    std::vector<std::string> lines;
    std::string current;
    for (char c : text) {
      if (c == '\n') {
        lines.push_back(current);
        current.clear();
      } else if (c != '\r') {
        current += c;
      }
    }
    // The last line may lack a line end. Text that does end in one gives an extra empty line here,
    // which the loop skips.
    lines.push_back(current);

    std::size_t i = 0;
    while (i < lines.size() && Trim(lines[i]).empty()) ++i;
    if (i == lines.size() || (Trim(lines[i]) != "Windows Registry Editor Version 5.00" &&
                              Trim(lines[i]) != "REGEDIT4")) {
      // i counts from 0 and reported lines from 1. For text with only blank lines i is already the
      // number of lines, so the last line is named.
      return Fail(err, i == lines.size() ? i : i + 1,
                  "expected \"Windows Registry Editor Version 5.00\"");
    }
    for (++i; i < lines.size(); ++i) {
      // Taken before continuation lines are joined, so an error in a long hex value names the line
      // where the value starts.
      const std::size_t lineNo = i + 1;
      std::string line(Trim(lines[i]));
      // A hex value may go on over several lines, each but the last ending in '\'.
      const bool hex = line.find("hex") != std::string::npos;
      while (hex && !line.empty() && line.back() == '\\' && i + 1 < lines.size()) {
        line.pop_back();
        line += Trim(lines[++i]);
      }
      if (line.empty() || line[0] == ';') continue;
      if (line[0] == '[') {
        if (!KeyLine(line, lineNo, err)) return false;
      } else if (!ValueLine(line, lineNo, err)) {
        return false;
      }
    }
    return true;
  }

 private:
  bool Fail(std::string* err, std::size_t line, const std::string& what) const {
    if (err) *err = name_ + ":" + std::to_string(line) + ": " + what;
    return false;
  }

  bool KeyLine(const std::string& line, std::size_t lineNo, std::string* err) {
    // A lone "[" fails here too, so the line has both brackets and the length taken below cannot
    // wrap.
    if (line.back() != ']') return Fail(err, lineNo, "expected ']' at the end of the key line");
    std::string_view inner(line);
    inner = inner.substr(1, inner.size() - 2);
    const bool remove = !inner.empty() && inner[0] == '-';
    if (remove) inner.remove_prefix(1);
    const std::string path = JoinPath("", inner);
    // Without a backslash find gives npos and the whole path is taken as the root.
    const std::string root = path.substr(0, path.find('\\'));
    bool known = false;
    for (const Root& r : kRoots) known = known || root == r.name;
    if (!known) return Fail(err, lineNo, "unknown root key \"" + std::string(inner) + "\"");
    if (remove) {
      RemoveKeyTree(keys_, path);
      // The removal may have freed the key current_ points to. With null, a value line that
      // follows is reported as outside a key.
      current_ = nullptr;
    } else {
      // A key named twice keeps its earlier values, and the later lines add to them.
      current_ = &keys_[path];
    }
    return true;
  }

  bool ValueLine(const std::string& line, std::size_t lineNo, std::string* err) {
    if (current_ == nullptr) return Fail(err, lineNo, "value outside a key");
    std::size_t pos = 0;
    std::string name;
    // For '@' the name stays empty, the same map key RegQueryValueExA looks up for a null name.
    if (line[0] == '@') {
      pos = 1;
    } else if (line[0] == '"') {
      if (!QuotedString(line, pos, name)) return Fail(err, lineNo, "unterminated value name");
    } else {
      return Fail(err, lineNo, "expected a quoted value name or '@'");
    }
    while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
    if (pos >= line.size() || line[pos] != '=')
      return Fail(err, lineNo, "expected '=' after value name");
    const std::string_view data = Trim(std::string_view(line).substr(pos + 1));
    Key& key = *current_;
    const std::string lowerName = Lower(name);
    // A bare - after the equals sign deletes the value read earlier; if there is none, nothing
    // happens and the line is still accepted.
    if (data == "-") {
      key.values.erase(lowerName);
      return true;
    }
    Value value;
    if (!data.empty() && data[0] == '"') {
      std::string text;
      std::size_t p = 0;
      std::string d(data);
      // Only white space may follow the closing quote, so "abc" x is refused.
      if (!QuotedString(d, p, text) || !Trim(d.substr(p)).empty()) {
        return Fail(err, lineNo, "bad string value");
      }
      value.type = REG_SZ;
      value.data.assign(text.begin(), text.end());
      value.data.push_back(0);
    } else if (data.substr(0, 6) == "dword:") {
      const std::string digits(Trim(data.substr(6)));
      // Checking the digits first keeps std::stoul from throwing, and eight hex digits are the
      // most that fit a 32-bit DWORD.
      if (digits.empty() || digits.size() > 8 ||
          digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return Fail(err, lineNo, "bad dword value");
      }
      const DWORD n = static_cast<DWORD>(std::stoul(digits, nullptr, 16));
      value.type = REG_DWORD;
      // Stores the low byte first, as Windows lays out a DWORD in memory: dword:00000102 becomes
      // 02 01 00 00.
      for (int b = 0; b < 4; ++b) value.data.push_back(static_cast<BYTE>(n >> (8 * b)));
    } else if (data.substr(0, 3) == "hex") {
      std::string_view rest = data.substr(3);
      value.type = REG_BINARY;
      if (!rest.empty() && rest[0] == '(') {
        const std::size_t close = rest.find(')');
        if (close == std::string_view::npos) return Fail(err, lineNo, "bad hex value type");
        // The type number is itself hexadecimal: hex(2):41,00 gives type 2, REG_EXPAND_SZ, with
        // the bytes 41 00. Plain hex: stays REG_BINARY.
        const std::string digits(rest.substr(1, close - 1));
        if (digits.empty() || digits.size() > 8 ||
            digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
          return Fail(err, lineNo, "bad hex value type");
        }
        value.type = static_cast<DWORD>(std::stoul(digits, nullptr, 16));
        rest = rest.substr(close + 1);
      }
      if (rest.empty() || rest[0] != ':') return Fail(err, lineNo, "expected ':' after hex");
      if (!HexBytes(rest.substr(1), value.data)) return Fail(err, lineNo, "bad hex bytes");
    } else {
      return Fail(err, lineNo, "unknown value data \"" + std::string(data) + "\"");
    }
    // Reached only when the data parsed in full; a later line with the same name replaces the
    // earlier value.
    key.values[lowerName] = std::move(value);
    return true;
  }

  // Reads a "..." string starting at line[pos], with \\ and \" escapes;
  // leaves pos after the closing quote.
  static bool QuotedString(const std::string& line, std::size_t& pos, std::string& out) {
    out.clear();
    for (std::size_t i = pos + 1; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '\\' && i + 1 < line.size()) {
        // The character after a backslash is taken as it is, so an escaped quote does not end the
        // string. When no closing quote is found, pos keeps its old value.
        out += line[++i];
      } else if (c == '"') {
        pos = i + 1;
        return true;
      } else {
        out += c;
      }
    }
    return false;
  }

  // Appends one byte for each piece between commas: "1,0a" gives 01 0A. Empty text succeeds with
  // no bytes. After a bad piece out may hold the bytes before it, which ValueLine discards along
  // with its local value.
  static bool HexBytes(std::string_view text, std::vector<BYTE>& out) {
    std::string piece;
    std::stringstream in{std::string(text)};
    while (std::getline(in, piece, ',')) {
      const std::string digits(Trim(piece));
      if (digits.empty() && in.eof()) break;
      if (digits.empty() || digits.size() > 2 ||
          digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return false;
      }
      out.push_back(static_cast<BYTE>(std::stoul(digits, nullptr, 16)));
    }
    return true;
  }

  const std::string& name_;
  KeyMap& keys_;
  Key* current_ = nullptr;  // the key of the last key line; map nodes stay put
};

}  // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result) {
  (void)options;
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  std::string base;
  if (!PathOfHandle(key, base)) return ERROR_INVALID_HANDLE;
  // KEY_READ, 0x20019, has neither of these bits and passes; KEY_WRITE, 0x20006, has both and is
  // refused.
  if ((desired & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0) return ERROR_ACCESS_DENIED;
  const std::string path = JoinPath(base, subKey ? subKey : "");
  // A path without a backslash is a root itself, which opens even when the registry is empty.
  if (path.find('\\') != std::string::npos && !KeyExists(Keys(), path)) return ERROR_FILE_NOT_FOUND;
  const std::uintptr_t number = NextHandle()++;
  Handles()[number] = path;
  *result = reinterpret_cast<HKEY>(number);
  return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
  (void)reserved;
  std::string path;
  if (key == nullptr || !PathOfHandle(key, path)) return ERROR_INVALID_HANDLE;
  if (data != nullptr && dataSize == nullptr) return ERROR_INVALID_PARAMETER;
  auto k = Keys().find(path);
  if (k == Keys().end()) {
    // A root, or a key known only through keys below it, has no entry of its own and so no values.
    // A path that is gone altogether was open when the registry was replaced or cleared, which is
    // reported as a deleted key.
    if (path.find('\\') == std::string::npos || KeyExists(Keys(), path))
      return ERROR_FILE_NOT_FOUND;
    return ERROR_KEY_DELETED;
  }
  auto v = k->second.values.find(Lower(valueName ? valueName : ""));
  if (v == k->second.values.end()) return ERROR_FILE_NOT_FOUND;
  const Value& value = v->second;
  // Set before the size check, so the caller learns the type even when the answer is
  // ERROR_MORE_DATA.
  if (type != nullptr) *type = value.type;
  const auto needed = static_cast<DWORD>(value.data.size());
  if (data == nullptr) {
    if (dataSize != nullptr) *dataSize = needed;
    return ERROR_SUCCESS;
  }
  // dataSize cannot be null here, as data without it was refused above.
  if (*dataSize < needed) {
    *dataSize = needed;
    return ERROR_MORE_DATA;
  }
  // An empty vector may give a null data pointer, which memcpy must not receive even for zero
  // bytes.
  if (needed != 0) std::memcpy(data, value.data.data(), needed);
  *dataSize = needed;
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  // erase returns how many entries it removed, so a second close of the same handle gives 0 and is
  // reported as invalid.
  return Handles().erase(reinterpret_cast<std::uintptr_t>(key)) == 1 ? ERROR_SUCCESS
                                                                     : ERROR_INVALID_HANDLE;
}

namespace zcwin32 {

bool LoadRegistryText(std::string_view text, const std::string& name, std::string* err) {
  // Declared outside the branch because text becomes a view into it and is read until parsing
  // ends.
  std::string decoded;
  if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF &&
      static_cast<unsigned char>(text[1]) == 0xFE) {
    decoded = Utf16LeToUtf8(text.substr(2));
    text = decoded;
  } else if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);
  }
  // Parsing fills a separate map, so a file that fails halfway leaves the current registry as it
  // was.
  KeyMap keys;
  RegFileParser parser(name, keys);
  if (!parser.Parse(text, err)) return false;
  Keys() = std::move(keys);
  return true;
}

bool LoadRegistryFile(const std::string& path, std::string* err) {
  std::string text, error;
  if (!ReadInputFile(path, kRegistryFileLimit, &text, &error)) {
    if (err) *err = path + ": cannot open the registry file: " + error;
    return false;
  }
  // The path doubles as the name, so parse errors read "path:line: what".
  return LoadRegistryText(text, path, err);
}

void ClearRegistry() {
  // Handles are left alone: a query through an open handle below a root then gives
  // ERROR_KEY_DELETED, and the handle must still be closed.
  Keys().clear();
}

int OpenKeyCount() {
  return static_cast<int>(Handles().size());
}

}  // namespace zcwin32

/*
 * Turns message boxes and file dialogs into a text exchange with the host. Each builds a line to
 * show and an InputRequest describing the same question, then repeats prompt, request, read and
 * echo until an answer is accepted or input ends. Every message box form ends in MessageBoxA,
 * which the save dialog also calls before replacing a file. File search works differently:
 * FindFile reads the folder into a list at once, and FindNextFile and the getters only move over
 * that snapshot. Paths keep the caller's spelling and are made native just for system calls.
 */
#include "platform/window/boxes.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/host/input.h"
#include "platform/win32/path.h"
#include "platform/window/resources.h"

namespace {

// Created on first use and never deleted, so it stays valid during program exit. The reference
// lets SetApplicationTitle change the same string.
std::string& Title() {
  static std::string* title = new std::string("ZWCAD");
  return *title;
}

std::string Upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes of UTF-8 text can be where char is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// Typed answers are upper-cased before they are compared with `word`, so it must be in capitals.
struct Button {
  const char* word;
  int result;
};

// The order here is both the order shown and the index used by the default-button bits. Unknown
// types get a lone OK, so the list is never empty.
std::vector<Button> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{"OK", IDOK}, {"CANCEL", IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{"ABORT", IDABORT}, {"RETRY", IDRETRY}, {"IGNORE", IDIGNORE}};
    case MB_YESNOCANCEL:
      return {{"YES", IDYES}, {"NO", IDNO}, {"CANCEL", IDCANCEL}};
    case MB_YESNO:
      return {{"YES", IDYES}, {"NO", IDNO}};
    case MB_RETRYCANCEL:
      return {{"RETRY", IDRETRY}, {"CANCEL", IDCANCEL}};
    default:
      return {{"OK", IDOK}};
  }
}

// Escape answers Cancel when there is one and OK in a box that has only
// OK; 0 in the others, which Escape does not close.
int EscapeAnswer(const std::vector<Button>& buttons) {
  for (const Button& b : buttons) {
    if (b.result == IDCANCEL) return IDCANCEL;
  }
  return buttons.size() == 1 ? buttons[0].result : 0;
}

// Any failure of stat counts as not existing. `directory` is then left untouched, so callers set
// it to false first.
bool FileExists(const std::string& path, bool* directory = nullptr) {
  struct stat st;
  if (stat(zcwin32::NativePath(path).c_str(), &st) != 0) return false;
  if (directory != nullptr) *directory = S_ISDIR(st.st_mode);
  return true;
}

size_t LastSeparator(const std::string& path) {
  return path.find_last_of("/\\");
}

}  // namespace

namespace zcwin {
void SetApplicationTitle(const std::string& title) {
  Title() = title;
}
const std::string& ApplicationTitle() {
  return Title();
}
}  // namespace zcwin

int MessageBoxA(HWND, LPCTSTR text, LPCTSTR caption, UINT type) {
  std::vector<Button> buttons = ButtonsOf(type);
  // The default-button bits hold an index: MB_DEFBUTTON2 is 0x100, which shifts down to 1. An
  // index past the last button falls back to the first, which keeps the lookup for an empty answer
  // in range.
  size_t def = ((type & MB_DEFMASK) >> 8);
  if (def >= buttons.size()) def = 0;
  std::string line = "[";
  line.append(caption != nullptr ? caption : Title().c_str())
      .append("] ")
      .append(text != nullptr ? text : "")
      .append(" {");
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (i > 0) line += '|';
    // The star marks the default button, as in {YES|NO*|CANCEL}. The request's choices carry the
    // same mark.
    line.append(buttons[i].word).append(i == def ? "*" : "");
  }
  line += "}";
  int escape = EscapeAnswer(buttons);
  zchost::InputRequest request;
  request.kind = zchost::InputRequest::Kind::kMessageBox;
  request.title = caption != nullptr ? caption : Title();
  request.text = text != nullptr ? text : "";
  for (size_t i = 0; i < buttons.size(); ++i)
    request.choices.push_back(std::string(buttons[i].word) + (i == def ? "*" : ""));
  while (true) {
    zchost::WritePrompt("\n" + line);
    std::string answer;
    zchost::SetInputRequest(request);
    // With no more input, asking again could never end, so the box must answer here. Only Yes/No
    // and Abort/Retry/Ignore have no Escape answer and reach the second return.
    if (!zchost::ReadInputLine(answer)) {
      zchost::EchoGivenAnswer("*Cancel*");
      if (escape != 0) return escape;
      return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDABORT;
    }
    zchost::EchoAnswer(answer);
    answer = Upper(Trim(answer));
    // Tested after trimming, so a line of blanks also picks the default.
    if (answer.empty()) return buttons[def].result;
    // Without an Escape answer, ESC falls through to the refusal below and the box asks again.
    if (answer == "ESC" && escape != 0) return escape;
    for (const Button& b : buttons) {
      if (answer == b.word) return b.result;
    }
    std::string choices;
    for (const Button& b : buttons) choices += std::string(choices.empty() ? "" : ", ") + b.word;
    zchost::WriteTranscript("\nmessage box: answer " + choices + (escape != 0 ? " or ESC" : "") +
                            "\n");
  }
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
  // The null caption makes the box use the application title.
  return MessageBoxA(nullptr, text, nullptr, type);
}

int AfxMessageBox(const std::string& text, UINT type, UINT helpId) {
  return AfxMessageBox(text.c_str(), type, helpId);
}

int AfxMessageBox(UINT textId, UINT type, UINT) {
  // The temporary string lives until the whole call returns, so its pointer stays valid while the
  // box waits.
  return MessageBoxA(nullptr, LoadResString(textId).c_str(), nullptr, type);
}

// ---- file dialogs ----

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags,
                         LPCTSTR filter, CWnd*)
    : open_(openFileDialog != 0),
      defaultExt_(defaultExt != nullptr ? defaultExt : ""),
      fileName_(fileName != nullptr ? fileName : ""),
      filter_(filter != nullptr ? filter : "") {
  // Kept in the public structure and read by DoModal, so a caller can still change the flags after
  // construction.
  m_ofn.Flags = flags;
}

INT_PTR CFileDialog::DoModal() {
  // The title and folder pointers are read at the time of this call, so the caller must keep their
  // text alive until then.
  std::string title = m_ofn.lpstrTitle != nullptr ? m_ofn.lpstrTitle
                      : open_                     ? "Otwieranie"
                                                  : "Zapisywanie jako";
  std::string folder = m_ofn.lpstrInitialDir != nullptr ? m_ofn.lpstrInitialDir : "";
  std::string shown = title + ":";
  // The filter lists description|pattern pairs.
  std::vector<std::string> parts;
  // With <= a bar at the very end still yields a last empty part: "x|*.x||" splits into "x", "*.x"
  // and two empty parts. An empty filter gives a single empty part.
  for (size_t start = 0; start <= filter_.size();) {
    size_t bar = filter_.find('|', start);
    if (bar == std::string::npos) bar = filter_.size();
    parts.push_back(filter_.substr(start, bar - start));
    start = bar + 1;
  }
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    // An empty description marks the end of the pairs. The loop bound has already dropped a
    // description without a pattern.
    if (parts[i].empty()) break;
    shown += " " + parts[i] + " (" + parts[i + 1] + ")";
  }
  if (!folder.empty()) shown += " [in " + folder + "]";
  if (!fileName_.empty()) shown += " [" + fileName_ + "]";
  zchost::InputRequest request;
  request.kind = zchost::InputRequest::Kind::kFileDialog;
  request.title = title;
  request.text = fileName_;
  request.folder = folder;
  // Only the first pair's pattern goes to the host, though all pairs are shown.
  request.pattern = parts.size() > 1 ? parts[1] : "";
  request.save = !open_;
  while (true) {
    zchost::WritePrompt("\n" + shown);
    std::string answer;
    zchost::SetInputRequest(request);
    if (!zchost::ReadInputLine(answer)) {
      zchost::EchoGivenAnswer("*Cancel*");
      return IDCANCEL;
    }
    zchost::EchoAnswer(answer);
    answer = Trim(answer);
    // The size test keeps a single quote character from counting as both ends.
    if (answer.size() >= 2 && answer.front() == '"' && answer.back() == '"')
      answer = answer.substr(1, answer.size() - 2);
    if (answer.empty() || Upper(answer) == "ESC") return IDCANCEL;
    std::string path = answer;
    // A leading separator or a colon in second place, as in C:, keeps the path from being joined
    // to the initial folder.
    bool absolute = path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':');
    if (!absolute && !folder.empty()) {
      // The joint follows the folder's own style: a folder containing a backslash gets a
      // backslash, any other a slash, and none is added when it already ends in one.
      char sep = folder.find('\\') != std::string::npos ? '\\' : '/';
      path = folder + (folder.back() == '/' || folder.back() == '\\' ? "" : std::string(1, sep)) +
             path;
    }
    size_t sep = LastSeparator(path);
    // Only the last component is searched for a dot, so one in a folder name does not suppress the
    // extension. This comes before the existence check, so that the final name is tested: "a" is
    // looked up as "a.swc".
    std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    if (!defaultExt_.empty() && name.find('.') == std::string::npos) path += "." + defaultExt_;
    bool directory = false;
    bool exists = FileExists(path, &directory);
    if (directory) {
      zchost::WriteTranscript("\n" + title + ": " + path + ": to jest folder.\n");
      continue;
    }
    if (open_ && !exists && (m_ofn.Flags & OFN_FILEMUSTEXIST) != 0) {
      zchost::WriteTranscript("\n" + title + ": " + path + ": nie można odnaleźć pliku.\n");
      continue;
    }
    if (!open_) {
      std::string parent =
          LastSeparator(path) == std::string::npos ? "." : path.substr(0, LastSeparator(path));
      bool parentIsDir = false;
      // The parent is empty for a file directly under the root, and the check is skipped. A bare
      // name is checked against the current folder.
      if (!parent.empty() && (!FileExists(parent, &parentIsDir) || !parentIsDir)) {
        zchost::WriteTranscript("\n" + title + ": " + parent + ": nie można odnaleźć folderu.\n");
        continue;
      }
      if (exists && (m_ofn.Flags & OFN_OVERWRITEPROMPT) != 0) {
        std::string question = path + " już istnieje.\nCzy chcesz go zamienić?";
        // The question reads from the same input, so the next line answers it and not the dialog.
        if (MessageBoxA(nullptr, question.c_str(), title.c_str(), MB_YESNO | MB_ICONWARNING) !=
            IDYES) {
          // The box also answers No when input has ended; this check cancels at once instead of
          // showing the dialog again.
          if (zchost::InputExhausted()) return IDCANCEL;
          continue;
        }
      }
    }
    // Set only on acceptance, so a cancelled run leaves the earlier path in place.
    path_ = path;
    return IDOK;
  }
}

std::string CFileDialog::GetFileName() const {
  size_t sep = LastSeparator(path_);
  return sep == std::string::npos ? path_ : path_.substr(sep + 1);
}

std::string CFileDialog::GetFileExt() const {
  std::string name = GetFileName();
  // The last dot counts: "a.b.swc" has the extension "swc" and the title "a.b".
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CFileDialog::GetFileTitle() const {
  std::string name = GetFileName();
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// ---- listing files ----

BOOL CFileFind::FindFile(LPCTSTR pattern) {
  // Resets the position, so the object can be reused. The getters have no current entry until
  // FindNextFile is called.
  Close();
  std::string given = pattern != nullptr ? pattern : "*.*";
  size_t sep = LastSeparator(given);
  // The final separator is kept, so GetFilePath can simply append the name.
  folder_ = sep == std::string::npos ? std::string() : given.substr(0, sep + 1);
  std::string mask = sep == std::string::npos ? given : given.substr(sep + 1);
  // On Windows "*.*" means every name, but fnmatch would demand a dot in it.
  if (mask == "*.*") mask = "*";
  std::string dir = folder_.empty() ? "." : zcwin32::NativePath(folder_);
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return FALSE;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    // Case is ignored, so "*.swc" finds "B.SWC". "*" also matches "." and "..", which callers can
    // drop with IsDots.
    if (fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
    bool directory = false;
    FileExists(folder_ + name, &directory);
    matches_.push_back(Entry{name, directory});
  }
  closedir(d);
  return matches_.empty() ? FALSE : TRUE;
}

// The result tells whether another match follows the one just made current. Three matches give
// TRUE, TRUE, FALSE, and the third is still to be read after the FALSE. A further call leaves the
// last one current.
BOOL CFileFind::FindNextFile() {
  if (next_ >= static_cast<int>(matches_.size())) return FALSE;
  current_ = next_++;
  return next_ < static_cast<int>(matches_.size()) ? TRUE : FALSE;
}

std::string CFileFind::GetFileName() const {
  return current_ < 0 ? std::string() : matches_[static_cast<size_t>(current_)].name;
}

std::string CFileFind::GetFilePath() const {
  return current_ < 0 ? std::string() : folder_ + GetFileName();
}

std::string CFileFind::GetFileTitle() const {
  std::string name = GetFileName();
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

BOOL CFileFind::IsDirectory() const {
  return current_ >= 0 && matches_[static_cast<size_t>(current_)].directory;
}

BOOL CFileFind::IsDots() const {
  std::string name = GetFileName();
  return IsDirectory() && (name == "." || name == "..");
}

void CFileFind::Close() {
  matches_.clear();
  folder_.clear();
  next_ = 0;
  current_ = -1;
}

// Message boxes, the file dialogs and the listing of files.
//
// Boxes and file dialogs have no window of their own here: they print what
// they show on the transcript and take their answer from the session's
// input source, one line:
//   message box: OK, CANCEL, YES, NO, ABORT, RETRY, IGNORE (any case) for
//     one of its buttons, ESC for Escape (Cancel, else the only button, else
//     no answer), an empty line for the default button. Another line is
//     refused with a message and the box asks again. At the end of input the
//     box answers as Escape does; a box without an Escape answer answers No
//     (Yes/No) or Abort (Abort/Retry/Ignore).
//   file dialog: a path (relative ones are taken in the initial folder),
//     or ESC or an empty line to cancel; the end of input cancels.
#ifndef RIRUDIR_PLATFORM_WINDOW_BOXES_H_
#define RIRUDIR_PLATFORM_WINDOW_BOXES_H_

#include <string>
#include <vector>

#include "platform/window/wnd.h"

// The caption of boxes that have none of their own: the host program's
// name, "ZWCAD" unless the host sets another.
namespace zcwin {
void SetApplicationTitle(const std::string& title);
const std::string& ApplicationTitle();
}  // namespace zcwin

// Shows the box; returns IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY or
// IDIGNORE. The transcript gets "[caption] text (buttons)" on one line,
// line breaks of the text kept.
int MessageBoxA(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(const std::string& text, UINT type = MB_OK, UINT helpId = 0);
// The box with the string numbered `textId`.
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = UINT(-1));

inline constexpr DWORD OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4,
                       OFN_NOCHANGEDIR = 0x8, OFN_PATHMUSTEXIST = 0x800, OFN_FILEMUSTEXIST = 0x1000,
                       OFN_CREATEPROMPT = 0x2000, OFN_EXPLORER = 0x80000;

struct OPENFILENAME {
  DWORD Flags = 0;
  const char* lpstrTitle = nullptr;
  const char* lpstrInitialDir = nullptr;
};

// The open and save dialogs. The filter is the framework's text of
// description|pattern pairs ended by "||". DoModal prints
//   "<title>: <description> (<pattern>)... [in <folder>]"
// and reads the answer. A name without extension gets the default one. An
// open dialog with OFN_FILEMUSTEXIST refuses a missing file (message, ask
// again); a save dialog with OFN_OVERWRITEPROMPT asks before an existing file
// is chosen ("... już istnieje.\nCzy chcesz go zamienić?", YES/NO; NO asks
// for another name).
class CFileDialog : public CObject {
 public:
  CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt = nullptr, LPCTSTR fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
              CWnd* parent = nullptr);
  // IDOK with the chosen path, or IDCANCEL.
  virtual INT_PTR DoModal();
  std::string GetPathName() const { return path_; }
  std::string GetFileName() const;
  std::string GetFileExt() const;
  std::string GetFileTitle() const;

  OPENFILENAME m_ofn;

 private:
  bool open_;
  std::string defaultExt_;
  std::string fileName_;
  std::string filter_;
  std::string path_;
  std::string title_;
  std::string initialDir_;
};

// Lists the files of a folder that match a wildcard ("*.swc", "?" and "*"),
// in the order the file system returns them. Backslashes in the pattern are
// taken as separators.
class CFileFind : public CObject {
 public:
  // Starts a search for `pattern` ("<folder>\*.swc"); false when nothing
  // matches or the folder cannot be read.
  BOOL FindFile(LPCTSTR pattern = nullptr);
  // Moves to the next match; returns false when the current one is the last.
  BOOL FindNextFile();
  std::string GetFileName() const;  // name with extension
  std::string GetFilePath() const;  // the folder as given, a separator and the name
  std::string GetFileTitle() const;
  BOOL IsDirectory() const;
  BOOL IsDots() const;
  void Close();

 private:
  struct Entry {
    std::string name;
    bool directory = false;
  };
  std::vector<Entry> matches_;
  std::string folder_;
  int next_ = 0;  // index of the next match FindNextFile moves to
  int current_ = -1;
};

#endif  // RIRUDIR_PLATFORM_WINDOW_BOXES_H_

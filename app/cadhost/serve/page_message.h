// The messages the page sends to the browser host, one per WebSocket text
// message: a verb and its arguments separated by single spaces.
//
//   line TEXT                 a line typed at the command line (may be empty)
//   point X Y                 a click on the drawing, in world coordinates
//   window X1 Y1 X2 Y2        a window dragged on the drawing, world corners
//                             (first corner where the drag started)
//   mouse down|up|dblclick|move X Y
//                             a left-button event on a dialog, screen pixels
//   wheel X Y N               the mouse wheel turned N notches over a dialog
//                             (positive away from the user), screen pixels
//   key NAME                  a key on a dialog (ENTER, SHIFT+TAB, CTRL+A, ...)
//   type TEXT                 characters typed on a dialog
//   list FOLDER               the listing of another folder, while a file
//                             dialog waits (a folder entered, ".." gone up)
//   close                     the page ends the session
//
// Anything else, a number that is no finite number in range, a text with
// control characters or invalid UTF-8, or a message over kMaxPageMessage
// bytes is refused with a message saying why.
#ifndef RIRUDIR_APP_CADHOST_SERVE_PAGE_MESSAGE_H_
#define RIRUDIR_APP_CADHOST_SERVE_PAGE_MESSAGE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace cadhost::serve {

// The largest message the session takes, in bytes.
inline constexpr std::size_t kMaxPageMessage = 4096;

struct PageMessage {
  enum class Kind { kLine, kPoint, kWindow, kMouse, kKey, kType, kList, kClose };
  Kind kind = Kind::kLine;
  // kLine, kType: the text; kKey: the key's name; kMouse: the event; kList:
  // the folder
  std::string text;
  // kPoint, kWindow; kMouse: x1, y1 (and for "wheel" the notches in x2)
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// Parses one message. Returns true and fills *message, or returns false
// with a one-line reason in *error.
bool ParsePageMessage(std::string_view text, PageMessage* message, std::string* error);

}  // namespace cadhost::serve

#endif  // RIRUDIR_APP_CADHOST_SERVE_PAGE_MESSAGE_H_

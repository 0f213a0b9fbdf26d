// The session side of the browser host: the input source the host reads
// (on the session thread, the only one that touches the drawing and the
// windows) and the state it shows the page.
//
// The server thread hands over what the page sends; the session thread,
// each time the host asks for a line, first sends the page what changed
// (the drawing entity by entity, the open dialogs' pictures, what is asked)
// and then waits for the page. A page message becomes the line a script
// would give at that point: a typed line, a click on the drawing as a point
// in the current UCS, a dragged window as "W"/"C" with its corners, an event
// on a dialog as a `mouse`, `key` or `type` dialog action. Messages that do
// not fit what is asked are refused with a message and the host goes on
// waiting. The page closing, or SIGINT/SIGTERM, ends the input: the host
// answers Escape to whatever waits and ends the session.
#ifndef RIRUDIR_APP_CADHOST_SERVE_SERVE_SESSION_H_
#define RIRUDIR_APP_CADHOST_SERVE_SERVE_SESSION_H_

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/cadhost/serve/drawing_view.h"
#include "app/cadhost/serve/page_message.h"
#include "app/cadhost/serve/server.h"
#include "platform/host/input.h"

namespace cadhost::serve {

class ServeSession : public zchost::InputSource {
 public:
  // Starts the server on 127.0.0.1:`port` (0: a free one) with a new token;
  // once its page is gone the session waits `grace` for another to take it
  // over before it ends. Returns the session, or null with "what: why" in
  // *error.
  static std::unique_ptr<ServeSession> Start(int port, std::chrono::milliseconds grace,
                                             std::string* error);
  ~ServeSession() override;

  // The address to open, token included.
  std::string Address() const;

  // Called by the host on the session thread.
  bool NextLine(std::string& line) override;

  // Sends the page what changed and that the session has ended (with
  // `problem`, a save that failed, when there is one), then stops the
  // server. Called on the session thread after the host's last command.
  void Finish(const std::string& problem = std::string());

 private:
  struct Event {
    enum class Kind { kMessage, kConnected, kEnded, kDownload };
    Kind kind = Kind::kMessage;
    std::string text;  // kMessage: the message; kDownload: the file's name
    DownloadReply reply;
  };
  // The most events waiting before the page's messages are refused.
  static constexpr std::size_t kMaxWaiting = 10000;

  ServeSession() = default;
  void Push(Event event);
  void SendError(const std::string& what);
  // Sends what changed since the last call, or everything with `full`.
  void Publish(bool full);
  std::string AskMessage(const zchost::InputRequest& request) const;
  // The line `message` gives for `request`, false (and *refusal) when it
  // does not answer it.
  bool LineFor(const PageMessage& message, const zchost::InputRequest& request, std::string* line,
               std::string* refusal) const;
  Download MakeDownload(const std::string& name) const;
  void Transcript(std::string_view text);

  Server server_;
  std::string token_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Event> events_;
  bool ended_ = false;      // session thread: the input has ended
  bool sink_set_ = false;   // session thread: the transcript goes to the page
  bool connected_ = false;  // session thread: a page has connected
  DrawingView view_;
  std::string dialogs_;  // the dialogs message last sent
  std::string history_;  // the transcript so far (its last part), for a page that connects
  std::vector<std::string> script_;  // the lines handed to the host
  unsigned long steps_ = 0;          // how often the host has asked
};

}  // namespace cadhost::serve

#endif  // RIRUDIR_APP_CADHOST_SERVE_SERVE_SESSION_H_

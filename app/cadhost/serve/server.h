// The browser host's server: HTTP and WebSocket (Boost.Beast) on the
// loopback interface, on a thread of its own.
//
// Requests are checked before anything else: the Host header must name this
// server (127.0.0.1:PORT or localhost:PORT), so that a web page reached under
// another name cannot talk to it; every request must carry the session token
// (`?t=TOKEN`); only GET is served. A WebSocket upgrade must also come from
// the page itself (Origin http://127.0.0.1:PORT or http://localhost:PORT).
// A WebSocket that passes takes control of the session; the page in control
// until then is told that the session was taken over and closed. Once the
// page in control is gone, the session ends when no page has taken it over
// within the grace period. Nothing is read
// from disk: the page is built in, downloads are made by the session.
//
//   GET /?t=TOKEN               the page
//   GET /ws?t=TOKEN             the WebSocket of the page
//   GET /drawing.dxf?t=TOKEN    the drawing as DXF (made by the session)
//   GET /drawing.svg?t=TOKEN    the drawing as an SVG picture
//   GET /session.scr?t=TOKEN    the lines the session has been given, as a script
#ifndef RIRUDIR_APP_CADHOST_SERVE_SERVER_H_
#define RIRUDIR_APP_CADHOST_SERVE_SERVER_H_

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace cadhost::serve {

struct ServerState;

// What a download answers: the body, or an error text with `ok` false.
struct Download {
  bool ok = false;
  std::string content_type;
  std::string body;
};
using DownloadReply = std::function<void(Download)>;

// The server's calls into the session. Each is made on the server thread and
// must not block.
struct ServerHandlers {
  std::function<void(std::string message)> message;  // a text message of the controlling page
  std::function<void()> connected;                    // a page took control
  std::function<void()> ended;  // no page took over within the grace period, or a signal
  // A download of `name` ("drawing.dxf", ...): `reply` is called once, from
  // any thread.
  std::function<void(const std::string& name, DownloadReply reply)> download;
};

class Server {
 public:
  Server();
  ~Server();  // stops the server and joins its thread
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Listens on 127.0.0.1:`port` (0: a free port) and starts the thread.
  // `page` is the HTML the page request gets; its style and script elements
  // carry `nonce`, the only ones its content security policy allows.
  // Returns true, or false with "what: why" in *error.
  bool Start(int port, const std::string& token, const std::string& nonce, std::string page,
             ServerHandlers handlers, std::chrono::milliseconds grace, std::string* error);
  // The port listened on.
  int port() const;
  // Sends a text message to the controlling page, if any. Any thread.
  void Send(std::string message);
  // Stops listening, closes every connection and joins the thread.
  void Stop();

 private:
  std::shared_ptr<ServerState> state_;
};

}  // namespace cadhost::serve

#endif  // RIRUDIR_APP_CADHOST_SERVE_SERVER_H_

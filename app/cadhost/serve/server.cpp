#include "app/cadhost/serve/server.h"

#include <csignal>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include <utility>

#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include "app/cadhost/serve/token.h"

namespace cadhost::serve {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// A request has no body worth taking; its header is small.
constexpr std::size_t kMaxRequestBody = 8 * 1024;
// The WebSocket refuses frames beyond this outright (and closes); the
// session refuses its own, smaller limit with a message and goes on.
constexpr std::size_t kMaxWebSocketMessage = 1024 * 1024;
// Set anew for each request, so it also ends a kept-alive connection that sends nothing more.
constexpr auto kHttpTimeout = std::chrono::seconds(30);

// The value of `name` in the query of `target`, "" when absent.
std::string QueryValue(std::string_view target, std::string_view name) {
  std::size_t q = target.find('?');
  if (q == std::string_view::npos) return "";
  std::string_view query = target.substr(q + 1);
  while (!query.empty()) {
    std::size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    // The name must be followed directly by '=': in "/ws?tt=1&t=abc" the pair "tt=1" is passed
    // over for "t", and "abc" is the result. The value is returned as it stands, with no
    // percent-decoding.
    if (pair.size() > name.size() && pair.substr(0, name.size()) == name &&
        pair[name.size()] == '=')
      return std::string(pair.substr(name.size() + 1));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return "";
}

std::string_view PathOf(std::string_view target) {
  return target.substr(0, target.find('?'));
}

std::string_view View(boost::beast::string_view text) {
  return std::string_view(text.data(), text.size());
}

}  // namespace

class WsSession;
class HttpSession;

struct ServerState {
  net::io_context ioc{1};
  tcp::acceptor acceptor{ioc};
  net::signal_set signals{ioc};
  std::thread thread;
  std::string token;
  std::string nonce;
  std::string page;
  ServerHandlers handlers;
  int port = 0;
  std::weak_ptr<WsSession> controller;  // the page in control, while it is connected
  // Once the page in control is gone the session waits this long for a
  // page to take it over (a reload, a new tab) before it ends.
  std::chrono::milliseconds grace{30000};
  net::steady_timer orphaned{ioc};
  std::set<std::shared_ptr<HttpSession>> connections;
  std::vector<std::weak_ptr<WsSession>> sockets;  // every WebSocket, the refused ones too

  // The port is part of the match: on 8080, "localhost:8080" passes and "localhost" does not.
  bool HostIsOurs(std::string_view host) const {
    std::string p = std::to_string(port);
    return host == "127.0.0.1:" + p || host == "localhost:" + p;
  }
  bool OriginIsOurs(std::string_view origin) const {
    std::string p = std::to_string(port);
    return origin == "http://127.0.0.1:" + p || origin == "http://localhost:" + p;
  }
};

class WsSession : public std::enable_shared_from_this<WsSession> {
 public:
  WsSession(tcp::socket socket, std::shared_ptr<ServerState> state)
      : ws_(std::move(socket)), state_(std::move(state)) {}

  void Run(http::request<http::string_body> request) {
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.read_message_max(kMaxWebSocketMessage);
    ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
      self->OnAccept(ec);
    });
  }

  void Queue(std::string message) {
    if (closing_) return;
    queue_.push_back(std::move(message));
    // More than one entry means that a write is under way or the handshake is not finished;
    // OnWrite or OnAccept then goes on with the queue.
    if (queue_.size() == 1) Write();
  }

  // Closes the connection once what is queued has been sent.
  void CloseWhenSent() {
    close_after_ = true;
    if (queue_.empty() && accepted_) Close();
  }

  bool closed() const { return closed_; }

  // Another page took the session over: this one is told so and closed,
  // and what it still sends goes nowhere.
  void Demote() {
    controller_ = false;
    Queue(R"({"t":"busy","s":"The session was taken over by another page."})");
    CloseWhenSent();
  }

  // Closes the socket at once, ending every pending operation.
  void Abort() {
    closing_ = true;
    beast::get_lowest_layer(ws_).close();
  }

 private:
  void OnAccept(beast::error_code ec) {
    if (ec) return;
    accepted_ = true;
    // A page taken over before its handshake ended only hears so.
    if (controller_) {
      state_->orphaned.cancel();
      state_->handlers.connected();
      Read();
    }
    if (!queue_.empty()) {
      Write();
    } else if (close_after_) {
      Close();
    }
  }

  void Read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->OnRead(ec);
    });
  }

  void OnRead(beast::error_code ec) {
    if (ec) {
      closed_ = true;
      // The page in control is gone: a reload or another page may take the
      // session over within the grace period; else the session ends.
      if (controller_) {
        controller_ = false;
        state_->orphaned.expires_after(state_->grace);
        // The wait holds the state weakly: a pending wait must not keep
        // alive the state that owns its timer.
        state_->orphaned.async_wait([weak = std::weak_ptr<ServerState>(state_)](beast::error_code e) {
          auto state = weak.lock();
          if (!e && state && state->controller.expired()) state->handlers.ended();
        });
      }
      return;
    }
    if (!controller_) {
      // A page that was taken over: nothing it sends counts.
    } else if (!ws_.got_text()) {
      Queue(R"({"t":"error","s":"binary message refused"})");
    } else {
      state_->handlers.message(beast::buffers_to_string(buffer_.data()));
    }
    buffer_.consume(buffer_.size());
    Read();
  }

  void Write() {
    if (!accepted_) return;
    ws_.text(true);
    // The buffer only refers to the front message, so that message stays in the queue until
    // OnWrite removes it.
    ws_.async_write(net::buffer(queue_.front()),
                    [self = shared_from_this()](beast::error_code ec, std::size_t) {
                      self->OnWrite(ec);
                    });
  }

  void OnWrite(beast::error_code ec) {
    if (ec) {
      queue_.clear();
      return;
    }
    queue_.pop_front();
    if (!queue_.empty()) {
      Write();
    } else if (close_after_) {
      Close();
    }
  }

  void Close() {
    if (closing_) return;
    closing_ = true;
    // closed_ is set whether or not the close handshake succeeds, since Stop waits for it.
    ws_.async_close(websocket::close_code::normal,
                    [self = shared_from_this()](beast::error_code) { self->closed_ = true; });
  }

  websocket::stream<beast::tcp_stream> ws_;
  std::shared_ptr<ServerState> state_;
  bool controller_ = true;  // until the page is gone or taken over
  beast::flat_buffer buffer_;
  std::deque<std::string> queue_;
  bool accepted_ = false, close_after_ = false, closing_ = false, closed_ = false;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(tcp::socket socket, std::shared_ptr<ServerState> state)
      : stream_(std::move(socket)), state_(std::move(state)) {}

  void Read() {
    // A parser serves one request, so each gets a new one. buffer_ stays, as it may already hold
    // the start of the next request.
    parser_.emplace();
    parser_->body_limit(kMaxRequestBody);
    stream_.expires_after(kHttpTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                       self->OnRead(ec);
                     });
  }

  void Close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.close();
  }

 private:
  void Done() { state_->connections.erase(shared_from_this()); }

  void OnRead(beast::error_code ec) {
    if (ec == http::error::end_of_stream) {
      Close();
      return Done();
    }
    if (ec) {
      // A request that cannot be read (too large, malformed) gets 400 once.
      if (ec != net::error::operation_aborted && ec != beast::error::timeout &&
          stream_.socket().is_open()) {
        Respond(http::status::bad_request, "text/plain", "bad request\n", 11, false);
        return;
      }
      Close();
      return Done();
    }
    Handle(parser_->release());
  }

  void Handle(http::request<http::string_body> request) {
    unsigned version = request.version();
    bool keep = request.keep_alive();
    std::string_view target = View(request.target());
    if (!state_->HostIsOurs(View(request[http::field::host])))
      return Respond(http::status::forbidden, "text/plain", "forbidden: wrong Host\n", version, false);
    if (!TokenMatches(QueryValue(target, "t"), state_->token))
      return Respond(http::status::forbidden, "text/plain", "forbidden: no valid session token\n",
                     version, false);
    if (request.method() != http::verb::get)
      return Respond(http::status::method_not_allowed, "text/plain", "only GET is served\n",
                     version, false);
    std::string_view path = PathOf(target);
    if (path == "/ws") {
      if (!websocket::is_upgrade(request))
        return Respond(http::status::bad_request, "text/plain", "a WebSocket upgrade is expected\n",
                       version, false);
      if (!state_->OriginIsOurs(View(request[http::field::origin])))
        return Respond(http::status::forbidden, "text/plain", "forbidden: foreign Origin\n",
                       version, false);
      // A new page with the token takes the session over (a reload, a new
      // tab); the page in control until then is told so.
      if (auto old = state_->controller.lock()) old->Demote();
      auto ws = std::make_shared<WsSession>(stream_.release_socket(), state_);
      state_->controller = ws;
      std::erase_if(state_->sockets, [](const std::weak_ptr<WsSession>& w) { return w.expired(); });
      state_->sockets.push_back(ws);
      ws->Run(std::move(request));
      return Done();
    }
    if (path == "/") return Respond(http::status::ok, "text/html; charset=utf-8", state_->page, version, keep);
    if (path == "/drawing.dxf" || path == "/drawing.svg" || path == "/session.scr") {
      std::string name(path.substr(1));
      auto self = shared_from_this();
      auto state = state_;
      state_->handlers.download(name, [self, state, version, keep, name](Download d) {
        net::post(state->ioc, [self, d = std::move(d), version, keep, name] {
          if (!d.ok) {
            self->Respond(http::status::service_unavailable, "text/plain", d.body + "\n", version, false);
            return;
          }
          self->Respond(http::status::ok, d.content_type, d.body, version, keep,
                        "attachment; filename=\"" + name + "\"");
        });
      });
      return;
    }
    Respond(http::status::not_found, "text/plain", "not found\n", version, keep);
  }

  void Respond(http::status status, const std::string& type, std::string body, unsigned version,
               bool keep, const std::string& disposition = "") {
    // Shared, because the write goes on after this method returns and its handler has to keep the
    // response alive.
    auto response = std::make_shared<http::response<http::string_body>>(status, version);
    response->set(http::field::server, "cadhost");
    response->set(http::field::content_type, type);
    response->set(http::field::cache_control, "no-store");
    response->set("X-Content-Type-Options", "nosniff");
    // The page's address carries the token, so requests made from the page must not pass it on as
    // a Referer.
    response->set("Referrer-Policy", "no-referrer");
    response->set("X-Frame-Options", "DENY");
    if (type.starts_with("text/html")) {
      std::string p = std::to_string(state_->port);
      // All is forbidden but what is listed: scripts and styles with the nonce that was put into
      // the page, images from data: addresses, and WebSocket connections to this port.
      response->set("Content-Security-Policy",
                    "default-src 'none'; script-src 'nonce-" + state_->nonce +
                        "'; style-src 'nonce-" + state_->nonce +
                        "'; img-src data:; connect-src ws://127.0.0.1:" + p + " ws://localhost:" +
                        p + "; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
    }
    if (!disposition.empty()) response->set(http::field::content_disposition, disposition);
    response->body() = std::move(body);
    response->keep_alive(keep);
    response->prepare_payload();
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response, keep](beast::error_code ec, std::size_t) {
                        if (ec || !keep) {
                          self->Close();
                          return self->Done();
                        }
                        self->Read();
                      });
  }

  beast::tcp_stream stream_;
  std::shared_ptr<ServerState> state_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
};

namespace {

void Accept(const std::shared_ptr<ServerState>& state) {
  state->acceptor.async_accept([state](beast::error_code ec, tcp::socket socket) {
    if (ec) return;  // closed by Stop
    // Messages are small and answered at once: no waiting to fill a packet.
    beast::error_code no_delay;
    socket.set_option(tcp::no_delay(true), no_delay);
    auto session = std::make_shared<HttpSession>(std::move(socket), state);
    state->connections.insert(session);
    session->Read();
    Accept(state);
  });
}

}  // namespace

Server::Server() : state_(std::make_shared<ServerState>()) {}

Server::~Server() {
  Stop();
}

bool Server::Start(int port, const std::string& token, const std::string& nonce,
                   std::string page, ServerHandlers handlers, std::chrono::milliseconds grace,
                   std::string* error) {
  ServerState& s = *state_;
  s.grace = grace;
  s.token = token;
  s.nonce = nonce;
  s.page = std::move(page);
  s.handlers = std::move(handlers);
  beast::error_code ec;
  tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
  s.acceptor.open(endpoint.protocol(), ec);
  if (!ec) s.acceptor.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) s.acceptor.bind(endpoint, ec);
  if (!ec) s.acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    *error = "127.0.0.1:" + std::to_string(port) + ": cannot listen: " + ec.message();
    return false;
  }
  s.port = s.acceptor.local_endpoint().port();
  // Every way a terminal or a system ends a program (Ctrl+C, kill, the
  // terminal closed, Ctrl+\) ends the session as "End session" does, so the
  // drawing is saved; a second signal, while a long command still runs,
  // ends the program at once.
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) s.signals.add(signal);
  s.signals.async_wait([state = state_](beast::error_code e, int) {
    if (e) return;
    state->handlers.ended();
    state->signals.async_wait([](beast::error_code again, int signal) {
      if (again) return;
      std::signal(signal, SIG_DFL);
      std::raise(signal);
    });
  });
  Accept(state_);
  s.thread = std::thread([state = state_] { state->ioc.run(); });
  return true;
}

int Server::port() const {
  return state_->port;
}

// Posting lets the session thread call this while the WebSocket's queue is touched by the server
// thread alone.
void Server::Send(std::string message) {
  net::post(state_->ioc, [state = state_, message = std::move(message)]() mutable {
    if (auto c = state->controller.lock()) c->Queue(std::move(message));
  });
}

void Server::Stop() {
  ServerState& s = *state_;
  if (!s.thread.joinable()) return;
  // Runs `task` on the server thread and waits up to `limit` for it; false
  // when it did not run in time.
  auto on_server = [&](std::function<bool()> task, std::chrono::milliseconds limit) {
    struct Done {
      std::mutex m;
      std::condition_variable cv;
      bool ran = false, result = false;
    };
    auto done = std::make_shared<Done>();
    net::post(s.ioc, [done, task = std::move(task)] {
      bool result = task();
      std::lock_guard lock(done->m);
      done->ran = true;
      done->result = result;
      done->cv.notify_one();
    });
    std::unique_lock lock(done->m);
    return done->cv.wait_for(lock, limit, [&] { return done->ran; }) && done->result;
  };
  on_server(
      [state = state_] {
        beast::error_code ec;
        state->acceptor.close(ec);
        state->signals.cancel(ec);
        state->orphaned.cancel();
        for (const auto& c : std::set<std::shared_ptr<HttpSession>>(state->connections)) c->Close();
        state->connections.clear();
        for (const auto& w : state->sockets) {
          if (auto ws = w.lock()) ws->CloseWhenSent();
        }
        return true;
      },
      std::chrono::milliseconds(500));
  // What was queued for the page (its last messages) goes out before the
  // connection closes; a page that does not answer the close is cut off.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  auto all_closed = [state = state_] {
    for (const auto& w : state->sockets) {
      if (auto ws = w.lock(); ws && !ws->closed()) return false;
    }
    return true;
  };
  while (std::chrono::steady_clock::now() < deadline &&
         !on_server(all_closed, std::chrono::milliseconds(200))) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  on_server(
      [state = state_] {
        for (const auto& w : state->sockets) {
          if (auto ws = w.lock()) ws->Abort();
        }
        return true;
      },
      std::chrono::milliseconds(500));
  // With every socket closed the server thread runs out of work and ends;
  // one that does not within a second is stopped.
  std::mutex m;
  std::condition_variable cv;
  auto finished = std::make_shared<bool>(false);
  std::thread watchdog([&, finished] {
    std::unique_lock lock(m);
    if (!cv.wait_for(lock, std::chrono::seconds(1), [&] { return *finished; })) s.ioc.stop();
  });
  s.thread.join();
  {
    std::lock_guard lock(m);
    *finished = true;
  }
  cv.notify_one();
  watchdog.join();
  s.sockets.clear();
}

}  // namespace cadhost::serve

#include "app/cadhost/serve/serve_session.h"

#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cadhost/dxf/dxf.h"
#include "app/cadhost/serve/json_text.h"
#include "app/cadhost/serve/page/page.h"
#include "app/cadhost/serve/token.h"
#include "app/cadhost/session_input.h"
#include "app/cadhost/svg_writer.h"
#include "platform/host/zcad.h"
#include "platform/win32/path.h"
#include "platform/window/dialog.h"

namespace cadhost::serve {
namespace {

namespace fs = std::filesystem;
using Kind = zchost::InputRequest::Kind;

// The transcript a page gets when it connects: the last part of it.
constexpr std::size_t kHistoryBytes = 256 * 1024;
// The most folder entries a file dialog lists.
constexpr std::size_t kMaxListed = 500;

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kCommand:
      return "command";
    case Kind::kText:
      return "text";
    case Kind::kPoint:
      return "point";
    case Kind::kEntity:
      return "entity";
    case Kind::kSelection:
      return "selection";
    case Kind::kColor:
      return "color";
    case Kind::kDialog:
      return "dialog";
    case Kind::kMessageBox:
      return "messagebox";
    case Kind::kFileDialog:
      return "filedialog";
  }
  return "command";
}

// Ten significant digits: 1234567.891234 becomes "1234567.891", and 0.1 + 0.2 becomes "0.3".
std::string Coordinate(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

// The world point (x, y) as a typed point: "x,y" in the current UCS.
std::string UcsPoint(double x, double y) {
  ZcGePoint3d p = zchost::WorldToUcs(ZcGePoint3d(x, y, 0.0));
  return Coordinate(p.x) + "," + Coordinate(p.y);
}

// The page: its HTML with the style sheet and the script put in place,
// both marked with `nonce`.
std::string Page(const std::string& nonce) {
  std::string html = ServePageHtml();
  auto put = [&html](const std::string& marker, const std::string& text) {
    // The search goes on behind the inserted text, so a text that contains its own marker is not
    // expanded again.
    for (std::size_t at = html.find(marker); at != std::string::npos;
         at = html.find(marker, at + text.size()))
      html.replace(at, marker.size(), text);
  };
  // NONCE is filled in before the style sheet and the script go in, so the same letters inside
  // those two stay as they are.
  put("NONCE", nonce);
  put("/*STYLE*/", ServePageStyle());
  put("/*SCRIPT*/", ServePageScript());
  return html;
}

std::string Palette() {
  std::vector<std::string> colors;
  for (int i = 0; i < 256; ++i) {
    auto index = static_cast<std::uint8_t>(i);
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", ZcCmEntityColor::lookUpRed(index),
                  ZcCmEntityColor::lookUpGreen(index), ZcCmEntityColor::lookUpBlue(index));
    colors.push_back(hex);
  }
  return JsonStrings(colors);
}

// The folder a file dialog shows: its sub-folders and the files matching
// `pattern`, folders first, each sorted by name, the first kMaxListed of
// them; "left" says how many more there are. At most kMaxRead entries are
// read, so a folder of millions is no cost.
std::string Listing(const std::string& folder, const std::string& pattern) {
  constexpr std::size_t kMaxRead = 200000;
  std::error_code ec;
  fs::path dir = folder.empty() ? fs::current_path(ec) : fs::path(zcwin32::NativePath(folder));
  dir = fs::weakly_canonical(fs::absolute(dir, ec), ec);
  std::vector<std::pair<std::string, bool>> entries;
  std::size_t left = 0;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code kind_error;
    bool directory = it->is_directory(kind_error);
    if (!directory && !pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), 0) != 0) continue;
    if (entries.size() == kMaxRead) {
      ++left;
      continue;
    }
    entries.emplace_back(std::move(name), directory);
  }
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second : a.first < b.first;
  });
  if (entries.size() > kMaxListed) {
    left += entries.size() - kMaxListed;
    entries.resize(kMaxListed);
  }
  std::string out = "{\"folder\":" + JsonString(dir.string()) +
                    ",\"parent\":" + (dir.has_relative_path() ? "true" : "false") +
                    ",\"left\":" + std::to_string(left) + ",\"entries\":[";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out += (i > 0 ? "," : "") + std::string("[") + JsonString(entries[i].first) + "," +
           (entries[i].second ? "true" : "false") + "]";
  }
  return out + "]}";
}

}  // namespace

std::unique_ptr<ServeSession> ServeSession::Start(int port, std::chrono::milliseconds grace,
                                                 std::string* error) {
  std::unique_ptr<ServeSession> session(new ServeSession());
  session->token_ = NewSessionToken();
  if (session->token_.empty()) {
    *error = "cannot read the system's random source for the session token";
    return nullptr;
  }
  ServeSession* s = session.get();
  ServerHandlers handlers;
  handlers.message = [s](std::string text) {
    s->Push({Event::Kind::kMessage, std::move(text), {}});
  };
  handlers.connected = [s] { s->Push({Event::Kind::kConnected, {}, {}}); };
  handlers.ended = [s] { s->Push({Event::Kind::kEnded, {}, {}}); };
  handlers.download = [s](const std::string& name, DownloadReply reply) {
    s->Push({Event::Kind::kDownload, name, std::move(reply)});
  };
  std::string nonce = NewSessionToken();
  if (!session->server_.Start(port, session->token_, nonce, Page(nonce), std::move(handlers),
                              grace, error))
    return nullptr;
  return session;
}

ServeSession::~ServeSession() {
  if (sink_set_) zchost::SetTranscriptSink({});
  // Members are destroyed in reverse order, the queue and its mutex before server_. The thread
  // that calls Push therefore has to end here, not in the Server's own destructor.
  server_.Stop();
}

std::string ServeSession::Address() const {
  return "http://127.0.0.1:" + std::to_string(server_.port()) + "/?t=" + token_;
}

// Runs on the server thread. A refusal can be sent with the lock held, as Send only posts work for
// later. The wake-up comes after the lock is released, so the waiting thread does not run into it.
void ServeSession::Push(Event event) {
  {
    std::lock_guard lock(mutex_);
    // A page that floods the session is refused rather than queued without
    // bound; the end and the downloads always get through.
    if (event.kind == Event::Kind::kMessage && events_.size() >= kMaxWaiting) {
      server_.Send(R"({"t":"error","s":"message refused: the session is busy"})");
      return;
    }
    events_.push_back(std::move(event));
  }
  wake_.notify_one();
}

void ServeSession::SendError(const std::string& what) {
  server_.Send("{\"t\":\"error\",\"s\":" + JsonString(what) + "}");
}

void ServeSession::Transcript(std::string_view text) {
  history_.append(text);
  // Trimming waits until twice the kept size is passed, so it is not done for every text. At
  // 524289 bytes the first 262145 go and 262144 stay.
  if (history_.size() > 2 * kHistoryBytes) history_.erase(0, history_.size() - kHistoryBytes);
  server_.Send("{\"t\":\"text\",\"s\":" + JsonString(text) + "}");
}

std::string ServeSession::AskMessage(const zchost::InputRequest& request) const {
  zchost::Ucs ucs = zchost::CurrentUcs();
  std::string out =
      "{\"t\":\"ask\",\"n\":" + std::to_string(steps_) + ",\"kind\":\"" + KindName(request.kind) +
      "\",\"prompt\":" + JsonString(request.text) + ",\"title\":" + JsonString(request.title) +
      ",\"choices\":" + JsonStrings(request.choices) + ",\"ucs\":[" + JsonNumber(ucs.origin.x) +
      "," + JsonNumber(ucs.origin.y) + "," + JsonNumber(ucs.xAxis.x) + "," +
      JsonNumber(ucs.xAxis.y) + "," + JsonNumber(ucs.yAxis.x) + "," + JsonNumber(ucs.yAxis.y) + "]";
  // The host's view, which ZOOM and the commands that zoom change.
  zchost::View view = zchost::CurrentView();
  out += ",\"view\":[" + JsonNumber(view.min.x) + "," + JsonNumber(view.min.y) + "," +
         JsonNumber(view.max.x) + "," + JsonNumber(view.max.y) + "]";
  if (request.kind == Kind::kFileDialog) {
    out += ",\"save\":" + std::string(request.save ? "true" : "false") +
           ",\"name\":" + JsonString(request.text) + ",\"pattern\":" + JsonString(request.pattern) +
           ",\"listing\":" + Listing(request.folder, request.pattern);
  }
  return out + "}";
}

// Sends in a fixed order: the drawing, the dialogs, the request. The dialogs go out only when
// their text differs from the last one sent or `full` is set, the request every time.
void ServeSession::Publish(bool full) {
  ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
  view_.Update(*db, full, [this](std::string m) { server_.Send(std::move(m)); });
  std::string dialogs = "{\"t\":\"dialogs\",\"list\":[";
  bool first = true;
  for (const zcwin::DialogPicture& d : zcwin::OpenDialogPictures()) {
    dialogs += std::string(first ? "" : ",") + "{\"svg\":" + JsonString(d.svg) +
               ",\"x\":" + std::to_string(d.left) + ",\"y\":" + std::to_string(d.top) +
               ",\"active\":" + (d.active ? "true" : "false") + ",\"controls\":[";
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
      const zcwin::PictureControl& c = d.controls[i];
      // Control positions are relative to the dialog: a control at 130 in a dialog at 100 is sent
      // as 30.
      dialogs += (i > 0 ? ",[" : "[") + std::to_string(c.id) + "," + JsonString(c.kind) + "," +
                 std::to_string(c.left - d.left) + "," + std::to_string(c.top - d.top) + "," +
                 std::to_string(c.width) + "," + std::to_string(c.height) + "]";
    }
    dialogs += "]}";
    first = false;
  }
  dialogs += "]}";
  if (full || dialogs != dialogs_) {
    dialogs_ = dialogs;
    server_.Send(dialogs);
  }
  server_.Send(AskMessage(zchost::CurrentInputRequest()));
}

bool ServeSession::LineFor(const PageMessage& m, const zchost::InputRequest& request,
                           std::string* line, std::string* refusal) const {
  using M = PageMessage::Kind;
  bool dialog = request.kind == Kind::kDialog;
  bool picking = request.kind == Kind::kPoint || request.kind == Kind::kEntity ||
                 request.kind == Kind::kSelection;
  switch (m.kind) {
    case M::kLine:
      if (dialog) {
        *refusal = "a dialog is open: the command line waits until it is closed";
        return false;
      }
      *line = m.text;
      return true;
    case M::kPoint:
      if (!picking) {
        *refusal = "no point is asked for";
        return false;
      }
      *line = UcsPoint(m.x1, m.y1);
      return true;
    case M::kWindow:
      if (request.kind != Kind::kSelection) {
        *refusal = "no selection is asked for";
        return false;
      }
      // Dragged to the right, a window takes what lies inside it; to the
      // left, what it crosses.
      *line = std::string(m.x2 >= m.x1 ? "W " : "C ") + UcsPoint(m.x1, m.y1) + " " +
              UcsPoint(m.x2, m.y2);
      return true;
    case M::kMouse:
    case M::kKey:
    case M::kType:
      if (!dialog) {
        *refusal = "no dialog is open";
        return false;
      }
      if (m.kind == M::kMouse) {
        *line = "mouse " + m.text + " " + std::to_string(static_cast<int>(m.x1)) + " " +
                std::to_string(static_cast<int>(m.y1));
        if (m.text == "wheel") *line += " " + std::to_string(static_cast<int>(m.x2));
      } else {
        *line = (m.kind == M::kKey ? "key " : "type ") + m.text;
      }
      return true;
    case M::kList:
    case M::kClose:
      break;
  }
  *refusal = "message refused";
  return false;
}

// Runs on the session thread, since it reads the drawing. The server asks for three names; the one
// not matched by the first two tests is the DXF.
Download ServeSession::MakeDownload(const std::string& name) const {
  ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
  if (name == "drawing.svg") return {true, "image/svg+xml", SvgPicture(*db)};
  if (name == "session.scr") {
    std::string script;
    for (const std::string& l : script_) script += l + "\n";
    return {true, "text/plain; charset=utf-8", script};
  }
  // The DXF writer writes a file: it goes to a folder of our own, is read
  // back and removed.
  std::string dir_template = (fs::temp_directory_path() / "cadhost-serve-XXXXXX").string();
  // mkdtemp writes the folder's name over the Xs, so it needs a writable, zero-terminated copy.
  std::vector<char> buffer(dir_template.begin(), dir_template.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) return {false, "", "cannot make a temporary folder"};
  fs::path dir(buffer.data());
  std::string path = (dir / "drawing.dxf").string();
  std::string error, warning;
  Download d;
  if (WriteDxf(*db, path, &error, &warning)) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    d = {true, "application/dxf", body.str()};
  } else {
    d = {false, "", error};
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return d;
}

bool ServeSession::NextLine(std::string& line) {
  if (!sink_set_) {
    zchost::SetTranscriptSink([this](std::string_view text) { Transcript(text); });
    sink_set_ = true;
  }
  if (ended_) return false;
  ++steps_;
  // Before a page connects there is no one to show anything; it gets the
  // whole state when it does.
  if (connected_) Publish(false);
  const zchost::InputRequest request = zchost::CurrentInputRequest();
  while (true) {
    Event event;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return !events_.empty(); });
      event = std::move(events_.front());
      events_.pop_front();
    }
    switch (event.kind) {
      case Event::Kind::kEnded:
        ended_ = true;
        return false;
      case Event::Kind::kConnected:
        connected_ = true;
        server_.Send("{\"t\":\"hello\",\"palette\":" + Palette() +
                     ",\"text\":" + JsonString(history_) + "}");
        Publish(true);
        continue;
      case Event::Kind::kDownload:
        event.reply(MakeDownload(event.text));
        continue;
      case Event::Kind::kMessage:
        break;
    }
    PageMessage message;
    std::string error;
    if (!ParsePageMessage(event.text, &message, &error)) {
      SendError(error);
      continue;
    }
    if (message.kind == PageMessage::Kind::kClose) {
      ended_ = true;
      return false;
    }
    if (message.kind == PageMessage::Kind::kList) {
      if (request.kind != zchost::InputRequest::Kind::kFileDialog) {
        SendError("no file dialog is open");
      } else {
        server_.Send("{\"t\":\"listing\",\"listing\":" + Listing(message.text, request.pattern) +
                     "}");
      }
      continue;
    }
    if (!LineFor(message, request, &line, &error)) {
      SendError(error);
      continue;
    }
    script_.push_back(line);
    // A typed QUIT ends the session there, as it ends a script.
    if (message.kind == PageMessage::Kind::kLine && IsQuitLine(line)) {
      ended_ = true;
      return false;
    }
    return true;
  }
}

void ServeSession::Finish(const std::string& problem) {
  if (!sink_set_) return;
  if (connected_) Publish(false);
  server_.Send("{\"t\":\"end\",\"s\":" +
               JsonString("The session has ended." +
                          (problem.empty() ? "" : " The save failed: " + problem + ".")) +
               "}");
  zchost::SetTranscriptSink({});
  sink_set_ = false;
  server_.Stop();
}

}  // namespace cadhost::serve

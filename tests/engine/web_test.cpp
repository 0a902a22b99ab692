/*
 * Drives the Web client against real sockets on loopback and checks how each request ends: status,
 * body, error text and timing. The fixture pairs a quiet log with an HTTP server on its own
 * thread. Web.Get hands back a shared request at once, and the test then pumps on its own thread
 * until that request reports done, so nothing may be read from a response before a Pump has
 * delivered it. Replies the HTTP library would not produce come from a raw socket server instead.
 * The last tests switch to scripted answers and use the server's arrival count to prove what did
 * or did not touch the network.
 */
#include "platform/engine/web.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"

namespace tdk {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Requests = std::vector<std::shared_ptr<WebRequest>>;

// A loopback server whose slow handlers are cut short when it stops, so no
// test waits on a sleeping handler at teardown.
class LocalServer {
 public:
  LocalServer() {
    // Runs before routing, so a request is counted even while its handler is still napping, and
    // each hop of a redirect counts again. Returning Unhandled lets the routes below answer as
    // usual.
    server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
      ++arrivals_;
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
    server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("boom", "text/plain");
    });
    server_.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("gone", "text/plain");
    });
    server_.Get(R"(/sleep/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      Nap(std::chrono::milliseconds(std::stol(req.matches[1])));
      res.set_content("slept", "text/plain");
    });
    server_.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
    });
    // Sends the body without a declared length, so a client can find an oversized body only while
    // reading it. For 4096 bytes the provider is called with offsets 0, 256, 512 and so on, 16
    // chunks in all, and ends the body once offset reaches size.
    server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const std::size_t size = std::stoul(req.matches[1]);
      res.set_chunked_content_provider(
          "text/plain", [size](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= size) {
              sink.done();
              return true;
            }
            const std::string chunk(std::min<std::size_t>(256, size - offset), 'x');
            return sink.write(chunk.data(), chunk.size());
          });
    });
    server_.Get("/redirect",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    server_.Get("/loop",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });

    // Binding comes before the thread starts, so port_ is fixed by the time any URL is built. A
    // failed bind gives a negative port, which Running() reports as not running.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is a no-op until the accept loop runs, so wait for it.
    const auto deadline = Clock::now() + 5s;
    while (!server_.is_running() && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
  }

  // The order matters: handlers are woken first, because the listening thread does not return
  // until its running handlers have, and join() would otherwise last as long as the longest nap.
  // Setting the flag under the mutex keeps a handler from missing the wake-up between testing the
  // flag and going to sleep.
  ~LocalServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    server_.stop();
    thread_.join();
  }

  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Arrivals() const { return arrivals_.load(); }
  bool Running() const { return port_ > 0 && server_.is_running(); }

 private:
  // Sleeps for the duration or until the server stops, whichever comes first, and returns at once
  // if it is stopping already. The wait releases the mutex, so several handlers can nap at the
  // same time.
  void Nap(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, duration, [this] { return stopping_; });
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<int> arrivals_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
};

// The frame loop as the engine runs it: one Pump per frame until all are done.
bool PumpUntilDone(Web& web, const Requests& requests, std::chrono::milliseconds limit = 5000ms) {
  // Pumps at least once, and checks for completion before the deadline, so a request finished by
  // the last Pump still counts as success. An empty list returns true after one Pump.
  const auto deadline = Clock::now() + limit;
  for (;;) {
    web.Pump();
    if (std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->IsDone(); }))
      return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
}

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A loopback port that was bound and released, so nothing listens there.
int ClosedPort() {
  // The port is left at zero, so the system picks a free one; getsockname then reads back which,
  // in network byte order.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Sets the two limits the tests vary and leaves every other option at its default. The body cap is
// 1 MiB unless given.
WebOptions Limits(std::chrono::milliseconds total, std::size_t maxBody = 1024 * 1024) {
  WebOptions options;
  options.totalTimeout = total;
  options.maxBodyBytes = maxBody;
  return options;
}

class WebTest : public ::testing::Test {
 protected:
  WebTest() { log_.SetEcho(false); }
  // A fatal failure here skips the test body, so a server that never came up shows as one clear
  // failure rather than many odd ones.
  void SetUp() override { ASSERT_TRUE(server_.Running()); }

  Log log_;
  LocalServer server_;
};

// One row of the live table. A row with networkError set expects status 0 and an empty body, while
// a 404 or 500 counts as an answer and keeps both.
struct LiveCase {
  const char* name;
  std::string path;
  WebOptions options;
  bool networkError;
  long status;
  std::string body;
  std::string error;
};

TEST_F(WebTest, LiveAnswersAndFailures) {
  // The cap is inclusive: 1024 bytes pass with a cap of 1024, and 1025 fail. The chunked row
  // covers the same cap when no length is announced.
  const LiveCase cases[] = {
      {"ok", "/ok", {}, false, 200, "hello", ""},
      {"server error is reached", "/fail", {}, false, 500, "boom", ""},
      {"not found is reached", "/gone", {}, false, 404, "gone", ""},
      {"redirect is followed", "/redirect", {}, false, 200, "hello", ""},
      {"total time-out", "/sleep/5000", Limits(300ms), true, 0, "", "timed out"},
      {"body exactly at cap", "/bytes/1024", Limits(5s, 1024), false, 200, std::string(1024, 'x'),
       ""},
      {"declared body over cap", "/bytes/1025", Limits(5s, 1024), true, 0, "", "body over cap"},
      {"chunked body over cap", "/chunked/4096", Limits(5s, 1024), true, 0, "", "body over cap"},
      {"redirect to another scheme", "/to-file", {}, true, 0, "", "scheme not allowed"},
      {"redirect loop", "/loop", {}, true, 0, "", "too many redirects"},
  };
  for (const LiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The limits are given at construction, so each row needs its own Web.
    Web web(log_, c.options);
    const auto request = web.Get(server_.Url(c.path));
    ASSERT_TRUE(PumpUntilDone(web, {request}));
    const WebResponse& response = request->Response();
    EXPECT_EQ(response.networkError, c.networkError);
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.body, c.body);
    EXPECT_EQ(response.error, c.error);
  }
}

// A loopback server that answers one connection with fixed bytes and closes it.
class RawServer {
 public:
  // The socket is already listening before the thread starts, so a client that connects ahead of
  // accept() waits in the backlog instead of being refused.
  explicit RawServer(std::string reply) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(listener_, 1);
    socklen_t length = sizeof(address);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, reply = std::move(reply)] {
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      char request[4096];
      // The request is read before the reply goes out, since closing a socket with unread input
      // can reset the connection and lose the reply.
      [[maybe_unused]] const ssize_t got = recv(client, request, sizeof request, 0);
      // MSG_NOSIGNAL turns a write to a client that has gone into an error return; a SIGPIPE would
      // end the whole test program.
      [[maybe_unused]] const ssize_t sent = send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      close(client);
    });
  }
  // Shutting the listener down wakes a thread still blocked in accept(), so join() returns even if
  // no client ever came. The descriptor is closed last, when the thread can no longer use it.
  ~RawServer() {
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// The three replies break the status line in different places: the protocol name, the whole line,
// and a status code that is not a number.
TEST_F(WebTest, AReplyWithNoHttpStatusLineIsAMalformedReply) {
  for (const char* reply :
       {"HTTX/1.1 200 OK\r\n\r\nhello", "garbage line\r\n\r\n", "HTTP/1.1 2x0 OK\r\n\r\n"}) {
    SCOPED_TRACE(reply);
    RawServer raw(reply);
    Web web(log_);
    const auto request = web.Get(raw.Url());
    ASSERT_TRUE(PumpUntilDone(web, {request}));
    EXPECT_TRUE(request->Response().networkError);
    EXPECT_EQ(request->Response().error, "malformed reply");
  }
}

TEST_F(WebTest, UnreachableAddressesAreNetworkErrors) {
  const std::string closed = "127.0.0.1:" + std::to_string(ClosedPort());
  const struct {
    const char* name;
    std::string url;
    std::string error;
  } cases[] = {
      {"refused connection", "http://" + closed + "/", "could not connect"},
      {"file scheme", "file:///etc/passwd", "scheme not allowed"},
      {"ftp scheme", "ftp://" + closed + "/", "scheme not allowed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Web web(log_);
    const auto request = web.Get(c.url);
    ASSERT_TRUE(PumpUntilDone(web, {request}));
    EXPECT_TRUE(request->Response().networkError);
    EXPECT_EQ(request->Response().error, c.error);
    EXPECT_EQ(request->Response().body, "");
    // The log is shared by all rows, but their URLs differ, so an earlier row's entry cannot
    // satisfy this check.
    EXPECT_TRUE(log_.Contains(c.url));
  }
}

TEST_F(WebTest, LiveAnswerIsHandedOverOnlyInPump) {
  Web web(log_);
  const auto request = web.Get(server_.Url("/ok"));
  const auto deadline = Clock::now() + 5s;
  while (server_.Arrivals() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
  std::this_thread::sleep_for(100ms);  // ample time for the worker to finish the transfer
  // The server has been reached and the transfer has had time to end, yet the request must stay
  // open because no Pump has run.
  EXPECT_FALSE(request->IsDone());
  ASSERT_TRUE(PumpUntilDone(web, {request}));
  EXPECT_EQ(request->Response().body, "hello");
}

TEST_F(WebTest, SlowRequestsRunConcurrently) {
  constexpr int kCount = 5;
  constexpr auto kNap = 400ms;
  Web web(log_);
  Requests requests;
  const auto start = Clock::now();
  for (int i = 0; i < kCount; ++i) {
    requests.push_back(web.Get(server_.Url("/sleep/" + std::to_string(kNap.count()))));
  }
  ASSERT_TRUE(PumpUntilDone(web, requests));
  const long long elapsed = MillisecondsSince(start);
  for (const auto& request : requests) EXPECT_EQ(request->Response().body, "slept");
  // Queued one after another they would take kCount naps.
  EXPECT_GE(elapsed, kNap.count());
  // Five naps of 400 ms in a row would take 2000 ms; overlapping ones must finish in under 800.
  // The lower bound shows that the naps really happened.
  EXPECT_LT(elapsed, 2 * kNap.count());
}

TEST_F(WebTest, DestroyingIsPrompt) {
  enum class Stage { Queued, InFlight, Idle };
  const struct {
    const char* name;
    Stage stage;
  } cases[] = {
      {"queued, not yet taken by the worker", Stage::Queued},
      {"in flight at the server", Stage::InFlight},
      {"idle worker in its longest poll", Stage::Idle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto web = std::make_unique<Web>(log_);  // default 10 s time-out, far longer than the test
    // The server outlives each case, so arrivals are compared with this starting count, not with
    // zero.
    const int before = server_.Arrivals();
    const auto request = web->Get(server_.Url(c.stage == Stage::Idle ? "/ok" : "/sleep/10000"));
    // Waits until the server has counted the request, so that the Web is destroyed while the
    // handler is napping.
    if (c.stage == Stage::InFlight) {
      const auto deadline = Clock::now() + 5s;
      while (server_.Arrivals() == before && Clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
      ASSERT_EQ(server_.Arrivals(), before + 1);
    }
    if (c.stage == Stage::Idle) {
      ASSERT_TRUE(PumpUntilDone(*web, {request}));
    }
    std::this_thread::sleep_for(50ms);  // let the worker settle into its poll

    const auto start = Clock::now();
    // The test's shared pointer keeps the request alive past its Web. Destruction must complete
    // whatever is unfinished with an error, so no holder waits forever; the idle case was already
    // answered by Pump.
    web.reset();
    EXPECT_LT(MillisecondsSince(start), 500);
    ASSERT_TRUE(request->IsDone());
    if (c.stage != Stage::Idle) {
      EXPECT_TRUE(request->Response().networkError);
      EXPECT_EQ(request->Response().error, "web service stopped");
    }
  }
}

TEST_F(WebTest, ScriptedAnswers) {
  Web web(log_);
  web.SetMode(WebMode::Scripted);
  // The real server answers these same paths differently, so a request that slipped through to it
  // would show in the body or status.
  web.Script(server_.Url("/ok"), 200, "scripted");
  web.Script(server_.Url("/fail"), 503, "busy");
  web.ScriptError(server_.Url("/gone"));

  const struct {
    const char* path;
    bool networkError;
    long status;
    std::string body;
    std::string error;
  } cases[] = {
      {"/ok", false, 200, "scripted", ""},
      {"/fail", false, 503, "busy", ""},
      {"/gone", true, 0, "", "scripted network error"},
      {"/redirect", true, 0, "", "no scripted answer"},
  };
  Requests requests;
  for (const auto& c : cases) requests.push_back(web.Get(server_.Url(c.path)));
  for (const auto& request : requests) EXPECT_FALSE(request->IsDone()) << "answered inside Get";
  // A single Pump must deliver all four answers, including the error for /redirect, which has no
  // script.
  web.Pump();
  for (std::size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(cases[i].path);
    ASSERT_TRUE(requests[i]->IsDone());
    const WebResponse& response = requests[i]->Response();
    EXPECT_EQ(response.networkError, cases[i].networkError);
    EXPECT_EQ(response.status, cases[i].status);
    EXPECT_EQ(response.body, cases[i].body);
    EXPECT_EQ(response.error, cases[i].error);
  }
  const std::vector<std::string> expected = {server_.Url("/ok"), server_.Url("/fail"),
                                             server_.Url("/gone"), server_.Url("/redirect")};
  // Requests are recorded in the order of the Get calls, whether or not a script exists for them.
  EXPECT_EQ(web.Requested(), expected);
  EXPECT_EQ(server_.Arrivals(), 0) << "scripted mode reached the network";
}

TEST_F(WebTest, RequestInFlightKeepsItsAnswerAcrossModeChange) {
  const std::string url = server_.Url("/ok");
  Web web(log_);
  web.Script(url, 200, "scripted");

  web.SetMode(WebMode::Scripted);
  const auto scripted = web.Get(url);
  web.SetMode(WebMode::Live);
  const auto live = web.Get(url);
  // The mode changes again before any Pump, so both requests are still open. Each must keep the
  // mode in force when Get was called: the first gives "scripted", the second "hello", and the
  // server sees one arrival.
  web.SetMode(WebMode::Scripted);

  ASSERT_TRUE(PumpUntilDone(web, {scripted, live}));
  EXPECT_EQ(scripted->Response().body, "scripted");
  EXPECT_EQ(live->Response().body, "hello");
  EXPECT_EQ(server_.Arrivals(), 1);
}

}  // namespace
}  // namespace tdk

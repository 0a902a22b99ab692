#pragma once
// A loopback HTTP server that misbehaves on purpose: "/ok" answers, "/slow" answers after
// `slowMs`, "/garbage" answers bytes that are no reply, "/cut" closes the connection halfway
// through its body, "/big" and "/big-chunked" answer a body over any small cap (with and
// without a declared length), and "/date" answers a sound world-time reply.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace tdk::test {

class FaultServer {
 public:
  explicit FaultServer(int slowMs) {
    server_.Get("/ok", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.set_content("ok", "text/plain");
    });
    server_.Get("/date", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.set_content(Reply("2024-01-16"), "application/json");
    });
    server_.Get("/slow", [this, slowMs](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      // Wakes early when the server stops, so a test ends without waiting out the delay.
      for (int waited = 0; waited < slowMs && !stopping_; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content(Reply("2024-01-16"), "application/json");
    });
    server_.Get("/garbage", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      std::string body = "datetime\":\"\x01\x02\n\r\xff\xfe-13-45T";
      for (int i = 0; i < 4000; ++i) body += static_cast<char>((i * 7919) & 0xff);
      res.set_content(body, "application/json");
    });
    server_.Get("/cut", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.set_content_provider(
          4096, "application/json", [](std::size_t, std::size_t, httplib::DataSink& sink) {
            const std::string half = Reply("2024-01-16").substr(0, 40);
            sink.write(half.data(), half.size());
            return false;  // the connection ends here, the declared length unmet
          });
    });
    server_.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.set_content(Reply("2024-01-16") + std::string(1 << 20, ' '), "application/json");
    });
    server_.Get("/big-chunked", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.set_chunked_content_provider("application/json",
                                       [](std::size_t offset, httplib::DataSink& sink) {
                                         if (offset == 0) {
                                           const std::string head = Reply("2024-01-16");
                                           sink.write(head.data(), head.size());
                                         } else if (offset < (1u << 20)) {
                                           const std::string pad(16384, ' ');
                                           sink.write(pad.data(), pad.size());
                                         } else {
                                           sink.done();
                                         }
                                         return true;
                                       });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FaultServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  /// Requests that reached a handler.
  int Hits() const { return hits_; }

  static std::string Reply(const std::string& date) {
    return R"({"client_ip":"127.0.0.1","datetime":")" + date +
           R"(T14:03:07.123456+03:00","timezone":"Europe/Istanbul"})";
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> hits_{0};
  std::atomic<bool> stopping_{false};
};

}  // namespace tdk::test

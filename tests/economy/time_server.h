#pragma once
// A loopback HTTP server standing in for the connectivity probe ("/probe") and the
// world-time service ("/api/ip"), whose answers a test changes as it goes, and a port where
// nothing listens.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace tdk::test {

class TimeServer {
 public:
  TimeServer() {
    server_.Get("/probe", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      res.status = probeStatus_;
      res.set_content("probe", "text/plain");
    });
    server_.Get("/api/ip", [this](const httplib::Request&, httplib::Response& res) {
      ++dateHits_;
      std::lock_guard lock(mutex_);
      res.status = dateStatus_;
      res.set_content(dateBody_, "application/json");
    });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      res.set_content("late", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TimeServer() {
    server_.stop();
    thread_.join();
  }
  TimeServer(const TimeServer&) = delete;
  TimeServer& operator=(const TimeServer&) = delete;

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  /// How the service answers from now on.
  void AnswerDate(int status, std::string body) {
    std::lock_guard lock(mutex_);
    dateStatus_ = status;
    dateBody_ = std::move(body);
  }
  void AnswerProbe(int status) {
    std::lock_guard lock(mutex_);
    probeStatus_ = status;
  }
  /// The service's reply for a local date-time.
  static std::string DateReply(const std::string& date) {
    return R"({"abbreviation":"+03","client_ip":"127.0.0.1","datetime":")" + date +
           R"(T14:03:07.123456+03:00","day_of_week":2,"timezone":"Europe/Istanbul"})";
  }
  int DateHits() const { return dateHits_; }

  /// An address on a loopback port that refuses connections.
  static std::string DeadUrl() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    const int port = ntohs(addr.sin_port);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + "/api/ip";
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  int probeStatus_ = 200;
  int dateStatus_ = 200;
  std::string dateBody_ = "{}";
  std::atomic<int> dateHits_{0};
};

}  // namespace tdk::test

#include "platform/engine/web.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/engine/device.h"
#include "platform/engine/log.h"

namespace tdk {

namespace {

constexpr long kMaxRedirects = 5;
constexpr int kIdlePollMs = 1000;
constexpr const char* kStoppedReason = "web service stopped";

// libcurl is opened on the first live request, so a run that never goes online never maps
// it nor the two dozen libraries it pulls in. Each function the transfers use, named without
// its curl_ prefix:
#define TDK_CURL_FUNCTIONS(X) \
  X(global_init)              \
  X(easy_init)                \
  X(easy_setopt)              \
  X(easy_getinfo)             \
  X(easy_strerror)            \
  X(easy_cleanup)             \
  X(multi_init)               \
  X(multi_add_handle)         \
  X(multi_remove_handle)      \
  X(multi_perform)            \
  X(multi_info_read)          \
  X(multi_poll)               \
  X(multi_wakeup)             \
  X(multi_cleanup)

struct CurlLibrary {
#define TDK_CURL_FIELD(name) decltype(&curl_##name) name = nullptr;
  TDK_CURL_FUNCTIONS(TDK_CURL_FIELD)
#undef TDK_CURL_FIELD
};

std::optional<CurlLibrary> OpenCurl() {
#ifdef __EMSCRIPTEN__
  // A page links no libraries at run time (its dlopen aborts): no libcurl there.
  return std::nullopt;
#endif
  // The soname of libcurl's ABI, unchanged since 2006.
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  CurlLibrary curl;
  bool bound = true;
#define TDK_CURL_BIND(name)                                                         \
  curl.name = reinterpret_cast<decltype(curl.name)>(dlsym(library, "curl_" #name)); \
  bound = bound && curl.name != nullptr;
  TDK_CURL_FUNCTIONS(TDK_CURL_BIND)
#undef TDK_CURL_BIND
  // Too old a libcurl lacks some of them (curl_multi_wakeup came in 7.68).
  if (!bound || curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
  return curl;
}
#undef TDK_CURL_FUNCTIONS

// Magic statics make this safe when several services start at once; the library and its
// global state stay until exit, since other threads may still use libcurl.
const CurlLibrary* Curl() {
  static const std::optional<CurlLibrary> curl = OpenCurl();
  return curl ? &*curl : nullptr;
}

WebResponse NetworkError(std::string reason) {
  WebResponse response;
  response.networkError = true;
  response.error = std::move(reason);
  return response;
}

WebResponse Reached(long status, std::string body) {
  WebResponse response;
  response.networkError = false;
  response.status = status;
  response.body = std::move(body);
  return response;
}

}  // namespace

void WebRequest::Complete(WebResponse response) {
  response_ = std::move(response);
  done_ = true;
}

// The frame thread touches only the guarded queues and `stop`, plus
// curl_multi_wakeup, the one multi call libcurl allows from another thread.
struct Web::Worker {
  struct Job {
    std::shared_ptr<WebRequest> request;  // carried back, never dereferenced here
    std::string url;
  };
  struct Transfer {
    Job job;
    CURL* easy = nullptr;
    std::string body;
    std::size_t cap = 0;
    bool overCap = false;
  };

  Worker(const CurlLibrary& library, const WebOptions& limits) : curl(library), options(limits) {}

  void Run();
  std::unique_ptr<Transfer> Start(Job job, std::vector<Finished>& failed);
  WebResponse Finish(Transfer& transfer, CURLcode code);
  static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user);

  const CurlLibrary& curl;
  const WebOptions options;
  CURLM* multi = nullptr;
  std::thread thread;

  std::mutex mutex;
  std::vector<Job> incoming;
  std::vector<Finished> completed;
  bool stop = false;
};

std::size_t Web::Worker::WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // MAXFILESIZE only catches a declared length; chunked bodies are stopped here.
  if (transfer->body.size() + bytes > transfer->cap) {
    transfer->overCap = true;
    return 0;
  }
  transfer->body.append(data, bytes);
  return bytes;
}

std::unique_ptr<Web::Worker::Transfer> Web::Worker::Start(Job job, std::vector<Finished>& failed) {
  auto transfer = std::make_unique<Transfer>();
  transfer->job = std::move(job);
  transfer->cap = options.maxBodyBytes;
  transfer->easy = curl.easy_init();
  if (transfer->easy == nullptr) {
    failed.push_back({std::move(transfer->job.request), NetworkError("could not start transfer")});
    return nullptr;
  }
  CURL* easy = transfer->easy;
  curl.easy_setopt(easy, CURLOPT_URL, transfer->job.url.c_str());
  curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl.easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(options.connectTimeout.count()));
  curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
  curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::WriteBody);
  curl.easy_setopt(easy, CURLOPT_WRITEDATA, static_cast<void*>(transfer.get()));
  curl.easy_setopt(easy, CURLOPT_USERAGENT, "TorqueDuke");
  if (curl.multi_add_handle(multi, easy) != CURLM_OK) {
    curl.easy_cleanup(easy);
    failed.push_back({std::move(transfer->job.request), NetworkError("could not start transfer")});
    return nullptr;
  }
  return transfer;
}

WebResponse Web::Worker::Finish(Transfer& transfer, CURLcode code) {
  if (code == CURLE_OK) {
    long status = 0;
    curl.easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    return Reached(status, std::move(transfer.body));
  }
  if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) return NetworkError("body over cap");
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return NetworkError("timed out");
    case CURLE_COULDNT_CONNECT: return NetworkError("could not connect");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return NetworkError("could not resolve host");
    case CURLE_UNSUPPORTED_PROTOCOL: {
      // libcurl gives this code for an answer that is no HTTP reply as well: a server that
      // was reached and sent no status is a malformed reply, not a refused scheme.
      long status = 0;
      long connections = 0;
      curl.easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
      curl.easy_getinfo(transfer.easy, CURLINFO_NUM_CONNECTS, &connections);
      return NetworkError(status == 0 && connections > 0 ? "malformed reply"
                                                         : "scheme not allowed");
    }
    case CURLE_TOO_MANY_REDIRECTS: return NetworkError("too many redirects");
    default: return NetworkError(curl.easy_strerror(code));
  }
}

void Web::Worker::Run() {
  std::vector<std::unique_ptr<Transfer>> active;
  std::vector<Job> jobs;
  std::vector<Finished> finished;
  for (;;) {
    {
      std::lock_guard lock(mutex);
      if (stop) break;
      jobs.swap(incoming);
    }
    for (Job& job : jobs) {
      if (auto transfer = Start(std::move(job), finished)) active.push_back(std::move(transfer));
    }
    jobs.clear();

    int running = 0;
    curl.multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl.multi_info_read(multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      const CURLcode code = message->data.result;  // read before the handle is removed
      const auto it = std::find_if(active.begin(), active.end(),
                                   [easy](const auto& transfer) { return transfer->easy == easy; });
      if (it == active.end()) continue;
      finished.push_back({std::move((*it)->job.request), Finish(**it, code)});
      curl.multi_remove_handle(multi, easy);
      curl.easy_cleanup(easy);
      active.erase(it);
    }

    if (!finished.empty()) {
      std::lock_guard lock(mutex);
      for (Finished& item : finished) completed.push_back(std::move(item));
      finished.clear();
    }
    // Returns early for socket activity, curl's own timers, or curl_multi_wakeup.
    if (curl.multi_poll(multi, nullptr, 0, kIdlePollMs, nullptr) != CURLM_OK) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));  // never spin on a broken poll
    }
  }

  // Abandon whatever is in flight rather than wait for its time-outs.
  std::lock_guard lock(mutex);
  for (auto& transfer : active) {
    curl.multi_remove_handle(multi, transfer->easy);
    curl.easy_cleanup(transfer->easy);
    completed.push_back({std::move(transfer->job.request), NetworkError(kStoppedReason)});
  }
}

Web::Web(Log& log, WebOptions options) : log_(log), options_(options) {}

Web::~Web() {
  if (worker_ != nullptr) {
    {
      std::lock_guard lock(worker_->mutex);
      worker_->stop = true;
    }
    worker_->curl.multi_wakeup(worker_->multi);
    worker_->thread.join();
    worker_->curl.multi_cleanup(worker_->multi);
    for (Worker::Job& job : worker_->incoming) {
      ready_.push_back({std::move(job.request), NetworkError(kStoppedReason)});
    }
    worker_->incoming.clear();
  }
  // The caller may still hold requests; leave none of them waiting forever.
  Pump();
}

bool Web::StartWorker() {
  if (worker_ != nullptr) return true;
  const CurlLibrary* curl = Curl();
  if (curl == nullptr) {
    log_.Error("web: libcurl cannot be opened or failed to initialise");
    return false;
  }
  auto worker = std::make_unique<Worker>(*curl, options_);
  worker->multi = curl->multi_init();
  if (worker->multi == nullptr) {
    log_.Error("web: could not create a libcurl multi handle");
    return false;
  }
  worker->thread = std::thread([raw = worker.get()] { raw->Run(); });
  worker_ = std::move(worker);
  return true;
}

std::shared_ptr<WebRequest> Web::Get(std::string url) {
  auto request = std::make_shared<WebRequest>(url);
  requested_.push_back(url);

  if (mode_ == WebMode::Scripted) {
    const auto it = scripts_.find(url);
    ready_.push_back(
        {request, it != scripts_.end() ? it->second : NetworkError("no scripted answer")});
    return request;
  }
  // Checked before libcurl sees the address, so no other scheme can ever run, whatever
  // protocols this libcurl build was made with.
  if (!IsWebAddress(url)) {
    ready_.push_back({request, NetworkError("scheme not allowed")});
    return request;
  }
  if (!StartWorker()) {
    ready_.push_back({request, NetworkError("libcurl unavailable")});
    return request;
  }
  {
    std::lock_guard lock(worker_->mutex);
    worker_->incoming.push_back({request, std::move(url)});
  }
  worker_->curl.multi_wakeup(worker_->multi);
  return request;
}

void Web::Pump() {
  std::vector<Finished> batch;
  batch.swap(ready_);
  if (worker_ != nullptr) {
    std::lock_guard lock(worker_->mutex);
    for (Finished& item : worker_->completed) batch.push_back(std::move(item));
    worker_->completed.clear();
  }
  for (Finished& item : batch) Deliver(std::move(item));
}

void Web::Deliver(Finished finished) {
  if (finished.response.networkError && finished.response.error != kStoppedReason) {
    log_.Warning("web: GET " + finished.request->Url() + " failed: " + finished.response.error);
  }
  finished.request->Complete(std::move(finished.response));
}

void Web::SetMode(WebMode mode) { mode_ = mode; }

void Web::Script(const std::string& url, long status, std::string body) {
  scripts_[url] = Reached(status, std::move(body));
}

void Web::ScriptError(const std::string& url) {
  scripts_[url] = NetworkError("scripted network error");
}

}  // namespace tdk

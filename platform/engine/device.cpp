#include "platform/engine/device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cmath>
#include <vector>

#include "platform/engine/log.h"

extern char** environ;

namespace tdk {

std::string_view OrientationName(ScreenOrientation orientation) {
  switch (orientation) {
    case ScreenOrientation::Portrait: return "Portrait";
    case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight: return "LandscapeRight";
    case ScreenOrientation::AutoRotation: return "AutoRotation";
  }
  return "Portrait";
}

bool IsWebAddress(std::string_view url) {
  auto starts = [&](std::string_view p) {
    if (url.size() <= p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    }
    return true;
  };
  for (char c : url) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return starts("http://") || starts("https://");
}

bool LaunchDesktopOpener(const std::string& url) {
  // The opener takes an argument starting with "-" as an option of its own.
  if (!IsWebAddress(url)) return false;
#ifdef __EMSCRIPTEN__
  // A page starts no programs: the browser's front end opens pages in a tab of its own.
  return false;
#else
  // Openers still running at the last launch; each is reaped once it has ended, so no
  // zombie outlives the next launch.
  static std::vector<pid_t> running;
  std::erase_if(running, [](pid_t child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) != 0;
  });
  // Arguments go straight to the program: no shell ever sees the address.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  running.push_back(pid);
  return true;
#endif
}

bool Application::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    log_.Warning("Refused to open a page that is not an http(s) address");
    return false;
  }
  openedUrls_.push_back(url);
  return opener_ ? opener_(url) : true;
}

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
  if (!std::isfinite(decibels)) return false;
  levels_[name] = decibels;
  return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& decibels) const {
  auto it = levels_.find(name);
  if (it == levels_.end()) return false;
  decibels = it->second;
  return true;
}

}  // namespace tdk

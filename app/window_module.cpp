#include "app/window_module.h"

#include <dlfcn.h>

#include <filesystem>

namespace tdk {

std::optional<WindowModule> WindowModule::Load(std::string& error) {
  // Beside the executable itself, never a search path or the working folder.
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    error = "cannot find the running executable: " + ec.message();
    return std::nullopt;
  }
  const auto file = self.parent_path() / TDK_WINDOW_MODULE;
  // Kept open until exit: SDL and the GL driver leave handlers behind that outlive any frame.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    error = dlerror();
    return std::nullopt;
  }
  WindowModule module;
  module.runWindow = reinterpret_cast<Entry>(dlsym(handle, kRunWindowEntry));
  module.captureScreenshot = reinterpret_cast<Entry>(dlsym(handle, kCaptureScreenshotEntry));
  if (module.runWindow == nullptr || module.captureScreenshot == nullptr) {
    error = file.string() + " lacks the window's entry points";
    return std::nullopt;
  }
  return module;
}

}  // namespace tdk

#pragma once
// Starts the analytics SDK when its scene starts.

#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class AnalyticsController : public Behaviour<AnalyticsController> {
 public:
  static constexpr std::string_view kTypeName = "AnalyticsController";
  static void Bind(Binder<AnalyticsController>& b);

  void Start() override;
};

}  // namespace tdk

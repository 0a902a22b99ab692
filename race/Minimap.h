#pragma once
// The minimap: the track seen from above with a dot for each racer, the player's its own.
// The track's dots are scene content; this places the racers' dots each frame.

#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class Minimap : public Behaviour<Minimap> {
 public:
  static constexpr std::string_view kTypeName = "Minimap";
  static void Bind(Binder<Minimap>& b);

  Vec2 worldCenter;                        ///< ground point (x, z) at the map's centre, metres
  float unitsPerMetre = 0.1f;              ///< canvas units of the map per metre of ground
  Ref<ui::RectTransform> playerDot;        ///< the player's car
  std::vector<Ref<GameObject>> rivalDots;  ///< one per rival, in the rivals' order; spares hide

  /// Where a ground point lies on the map, canvas units from its centre, north up.
  Vec2 MapPoint(Vec3 world) const;

  void LateUpdate() override;

 private:
  Ref<GameObject> player_, rivals_;  // found once they exist
};

}  // namespace tdk

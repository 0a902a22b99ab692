#pragma once
// The car-selection showroom: every car of a list stands at one spot and one at a time is
// shown; and the paint a showroom body is drawn with.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/reflection.h"

namespace tdk::kit {

/// A paint: what a body is drawn with.
struct Material {
  std::string name;  ///< asset name ("Red")
  Color color;       ///< base colour

  static void Bind(RecordBinder<Material>& b);
};

/// Draws its object's mesh with a material.
class MeshRenderer : public Behaviour<MeshRenderer> {
 public:
  static constexpr std::string_view kTypeName = "MeshRenderer";
  static void Bind(Binder<MeshRenderer>& b);
  Material material;  ///< the paint in use
};

/// Spawns a copy of every car of `vehicles` at `spawnPoint` when it starts and shows only the
/// one at `current`; Next and Previous step through them, wrapping at both ends.
class Showroom : public Behaviour<Showroom> {
 public:
  static constexpr std::string_view kTypeName = "Showroom";
  static void Bind(Binder<Showroom>& b);
  std::vector<Ref<GameObject>> vehicles;  ///< car templates, kept hidden, in list order
  Ref<GameObject> spawnPoint;             ///< where the cars stand; its own object when unset
  std::string indexKey;  ///< store key of the car shown first; empty: `current` as set
  int current = 0;       ///< index of the car on show

  /// Reads the first car from the store, spawns the cars and shows that one; an index
  /// outside the list shows the first car.
  void Start() override;
  /// Hides every car and shows the next one (the first after the last).
  void Next();
  /// Hides every car and shows the previous one (the last before the first).
  void Previous();
  /// The spawned car on show, nullptr before the start or for an empty list.
  GameObject* Shown() const;

 private:
  void Show(int index);
  std::vector<Ref<GameObject>> spawned_;
};

}  // namespace tdk::kit

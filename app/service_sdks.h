#pragma once
// The driver's "sdk" entries of the online-service providers: social, push and review.

namespace tdk {

class Driver;
class Game;

/// Registers how the "sdk" command configures and reports those providers of `game`.
void AddServiceSdks(Driver& driver, Game& game);

}  // namespace tdk

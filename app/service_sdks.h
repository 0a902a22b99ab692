#pragma once
// The driver's "sdk" entries of the local providers: analytics, adverts, the games service,
// social, push and review.

namespace tdk {

class Driver;
class Game;

/// Registers how the "sdk" command configures and reports the providers of `game`.
void AddServiceSdks(Driver& driver, Game& game);

}  // namespace tdk

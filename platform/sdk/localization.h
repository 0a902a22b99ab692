#pragma once
// Localization: the languages the game offers and the one selected. The local provider
// stands in for the localization package: it finishes initialising a short while after it
// is started, offers a fixed list of languages and translates the interface's own strings
// from a small table.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tdk {

class Log;

/// One language the system offers.
struct Locale {
  std::string code;  ///< identifier ("en", "tr")
  std::string name;  ///< name in the language itself ("Türkçe")
};

/// What the game calls; one provider behind it.
class Localization {
 public:
  virtual ~Localization() = default;
  /// Starts loading the language tables; IsInitialized turns true once they are in.
  virtual void Initialize() = 0;
  /// True once initialisation has finished.
  virtual bool IsInitialized() const = 0;
  /// The languages offered, in their fixed order.
  virtual const std::vector<Locale>& AvailableLocales() const = 0;
  /// Position of the selected language in AvailableLocales.
  virtual int SelectedLocale() const = 0;
  /// Selects the language at `index`; false (and nothing changes) outside the list or
  /// before initialisation has finished.
  virtual bool SetSelectedLocale(int index) = 0;
  /// `key` in the selected language; the English text when that language lacks it, the key
  /// itself when no language has it.
  virtual std::string Translate(std::string_view key) const = 0;
  /// True when the language at `language` has its own text for `key` (no fallback).
  virtual bool HasText(std::string_view key, int language) const = 0;
};

/// The local provider.
class LocalLocalization : public Localization {
 public:
  /// Seconds of real time, read to decide when initialisation is over.
  using Clock = std::function<double()>;

  LocalLocalization(Clock clock, Log& log);
  void Initialize() override;
  bool IsInitialized() const override;
  const std::vector<Locale>& AvailableLocales() const override { return locales_; }
  int SelectedLocale() const override { return selected_; }
  bool SetSelectedLocale(int index) override;
  std::string Translate(std::string_view key) const override;

  bool HasText(std::string_view key, int language) const override;
  /// Seconds from Initialize to initialised.
  void SetInitDelay(double seconds) { initDelay_ = seconds; }
  /// Selections made so far, by position, in order.
  const std::vector<int>& Selections() const { return selections_; }

 private:
  Clock clock_;
  Log& log_;
  std::vector<Locale> locales_;
  double initDelay_ = 0.5;
  bool started_ = false;
  double readyAt_ = 0.0;
  int selected_ = 0;
  std::vector<int> selections_;
};

}  // namespace tdk

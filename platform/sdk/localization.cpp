#include "platform/sdk/localization.h"

#include <array>

#include "platform/engine/log.h"

namespace tdk {

namespace {

// The interface's words, one column per language of the list; a column left out falls back
// to English. Keys are the texts the scenes are built with (for a button, its name).
constexpr std::size_t kLanguages = 5;
struct Entry {
  std::string_view key;
  std::array<std::string_view, kLanguages> text;
};
constexpr Entry kTable[] = {
    {"settings", {"SETTINGS", "AYARLAR", "EINSTELLUNGEN", "AJUSTES", "CONFIGURAÇÕES"}},
    {"music", {"MUSIC", "MÜZİK", "MUSIK", "MÚSICA", "MÚSICA"}},
    {"sound", {"SOUND", "SES", "TON", "SONIDO", "SOM"}},
    {"language", {"LANGUAGE", "DİL", "SPRACHE", "IDIOMA", "IDIOMA"}},
    {"controls", {"CONTROLS", "KONTROLLER", "STEUERUNG", "CONTROLES", "CONTROLES"}},
    {"race", {"RACE", "YARIŞ", "RENNEN", "CARRERA", "CORRIDA"}},
    {"TORQUE DUKE", {"TORQUE DUKE", "TORQUE DUKE", "TORQUE DUKE"}},
    {"LOADING...", {"LOADING...", "YÜKLENİYOR...", "LÄDT..."}},
    {"CHOOSE YOUR DRIVER", {"CHOOSE YOUR DRIVER", "SÜRÜCÜNÜ SEÇ", "WÄHLE DEINEN FAHRER"}},
    {"Continue", {"Continue", "Devam", "Weiter"}},
    {"Left", {"Previous", "Önceki", "Zurück"}},
    {"Right", {"Next", "Sonraki", "Weiter"}},
    {"Next", {"Next", "İleri", "Weiter"}},
    {"Previous", {"Previous", "Önceki", "Zurück"}},
    {"TAP TO GO ON", {"TAP TO GO ON", "DEVAM İÇİN DOKUN", "TIPPEN ZUM FORTFAHREN"}},
    {"Hey rookie! Welcome to Torque Duke.",
     {"Hey rookie! Welcome to Torque Duke.", "Selam çaylak! Torque Duke'a hoş geldin.",
      "Hallo, Neuling! Willkommen bei Torque Duke."}},
    {"Ready to own these streets?",
     {"Ready to own these streets?", "Bu sokakların hâkimi olmaya hazır mısın?",
      "Bereit, diese Straßen zu erobern?"}},
    {"The city streets are your race track now.",
     {"The city streets are your race track now.", "Artık şehrin sokakları senin yarış pistin.",
      "Die Straßen der Stadt sind jetzt deine Rennstrecke."}},
    {"Win races to earn dollars and experience.",
     {"Win races to earn dollars and experience.", "Yarış kazan, dolar ve deneyim topla.",
      "Gewinne Rennen für Dollar und Erfahrung."}},
    {"Level up to open new cities around the world.",
     {"Level up to open new cities around the world.",
      "Seviye atla, dünyanın dört bir yanında yeni şehirler aç.",
      "Steig im Level auf und schalte neue Städte auf der ganzen Welt frei."}},
    {"First, pick how you want to steer.",
     {"First, pick how you want to steer.", "Önce nasıl yön vereceğini seç.",
      "Wähle zuerst, wie du lenken willst."}},
    {"How do you want to steer?",
     {"How do you want to steer?", "Nasıl sürmek istersin?", "Wie möchtest du lenken?"}},
    {"CheckTouchScreen", {"Touch", "Dokunma", "Touch"}},
    {"CheckGyro", {"Tilt", "Eğme", "Neigen"}},
    {"CheckSteeringWheel", {"Wheel", "Direksiyon", "Lenkrad"}},
    {"CheckJoystick", {"Stick", "Çubuk", "Stick"}},
    {"StartTutorial", {"Start practice", "Antrenmana başla", "Training starten"}},
    {"Hold the pedal to speed up, let go to slow down.",
     {"Hold the pedal to speed up, let go to slow down.",
      "Hızlanmak için pedala bas, yavaşlamak için bırak.",
      "Halte das Pedal, um zu beschleunigen; lass los, um langsamer zu werden."}},
    {"Collect all eight boxes to finish the practice.",
     {"Collect all eight boxes to finish the practice.",
      "Antrenmanı bitirmek için sekiz kutunun hepsini topla.",
      "Sammle alle acht Kisten, um das Training zu beenden."}},
    {"Practice complete! The city is waiting.",
     {"Practice complete! The city is waiting.", "Antrenman tamam! Şehir seni bekliyor.",
      "Training geschafft! Die Stadt wartet."}},
    {"Close", {"Close", "Kapat", "Schließen"}},
    {"Menu", {"Menu", "Menü", "Menü"}},
    {"Race", {"Race", "Yarış", "Rennen"}},
    {"Garage", {"Garage", "Garaj", "Garage"}},
    {"Versus", {"Versus", "Düello", "Duell"}},
    {"Arena", {"Arena", "Arena", "Arena"}},
    {"Settings", {"Settings", "Ayarlar", "Einstellungen"}},
    {"Profile", {"Profile", "Profil", "Profil"}},
    {"WheelButton", {"Spin the wheel", "Çarkı çevir", "Glücksrad drehen"}},
    {"WatchButton", {"Free dollars", "Bedava dolar", "Gratis-Dollar"}},
    {"Open", {"Milestones", "Hedefler", "Meilensteine"}},
    {"Clear", {"Reset", "Sıfırla", "Zurücksetzen"}},
    {"Girdi0", {"Level 30", "Seviye 30", "Level 30"}},
    {"Girdi1", {"Level 20", "Seviye 20", "Level 20"}},
    {"Girdi2", {"Level 10", "Seviye 10", "Level 10"}},
    {"Girdi3", {"Level 3", "Seviye 3", "Level 3"}},
    {"Girdi4", {"Level 2", "Seviye 2", "Level 2"}},
    {"Girdi5", {"Open to all", "Herkese açık", "Für alle offen"}},
    {"ISTANBUL", {"ISTANBUL", "İSTANBUL", "ISTANBUL"}},
    {"NEWYORK", {"NEW YORK", "NEW YORK", "NEW YORK"}},
    {"ALBERTA", {"ALBERTA", "ALBERTA", "ALBERTA"}},
    {"NUUK", {"NUUK", "NUUK", "NUUK"}},
    {"SAHARA", {"SAHARA", "SAHRA", "SAHARA"}},
    {"SALVADOR", {"SALVADOR", "SALVADOR", "SALVADOR"}},
    {"Istanbul", {"Istanbul", "İstanbul", "Istanbul"}},
    {"New York", {"New York", "New York", "New York"}},
    {"Alberta", {"Alberta", "Alberta", "Alberta"}},
    {"Nuuk", {"Nuuk", "Nuuk", "Nuuk"}},
    {"Sahara", {"Sahara", "Sahra", "Sahara"}},
    {"Salvador", {"Salvador", "Salvador", "Salvador"}},
    {"Start", {"Start", "Başla", "Start"}},
    {"Back", {"Back", "Geri", "Zurück"}},
    {"Your level is too low for this map",
     {"Your level is too low for this map", "Bu harita için seviyen düşük",
      "Dein Level reicht für diese Karte nicht"}},
    {"Instagram", {"Follow on Instagram", "Instagram'da takip et", "Auf Instagram folgen"}},
    {"Youtube", {"Subscribe on YouTube", "YouTube'da abone ol", "Auf YouTube abonnieren"}},
    {"Social", {"Friends and sharing", "Arkadaşlar ve paylaşım", "Freunde und Teilen"}},
    {"Enjoying Torque Duke? Rate us!",
     {"Enjoying Torque Duke? Rate us!", "Torque Duke hoşuna gitti mi? Bizi puanla!",
      "Gefällt dir Torque Duke? Bewerte uns!"}},
    {"Rate", {"Rate", "Puanla", "Bewerten"}},
    {"Later", {"Later", "Sonra", "Später"}},
    {"Leave the game?", {"Leave the game?", "Oyundan çıkılsın mı?", "Spiel verlassen?"}},
    {"Quit", {"Quit", "Çık", "Beenden"}},
    {"Stay", {"Stay", "Kal", "Bleiben"}},
    {"AmbientOn", {"Shadows on", "Gölgeler açık", "Schatten an"}},
    {"AmbientOff", {"Shadows off", "Gölgeler kapalı", "Schatten aus"}},
    {"BlurOn", {"Blur on", "Bulanıklık açık", "Unschärfe an"}},
    {"BlurOff", {"Blur off", "Bulanıklık kapalı", "Unschärfe aus"}},
    {"Portrait", {"Portrait", "Dikey", "Hochformat"}},
    {"Landscape", {"Landscape", "Yatay", "Querformat"}},
    {"VGA", {"Low", "Düşük", "Niedrig"}},
    {"HD", {"Medium", "Orta", "Mittel"}},
    {"FHD", {"High", "Yüksek", "Hoch"}},
    {"FHD2", {"Ultra", "Ultra", "Ultra"}},
    {"English", {"English", "English", "English"}},
    {"Türkçe", {"Türkçe", "Türkçe", "Türkçe"}},
    {"Deutsch", {"Deutsch", "Deutsch", "Deutsch"}},
    {"Español", {"Español", "Español", "Español"}},
    {"Português", {"Português", "Português", "Português"}},
    {"Sound", {"Sound", "Ses", "Ton"}},
    {"RateUs", {"Rate the game", "Oyunu puanla", "Spiel bewerten"}},
    {"Vibrate", {"Vibrate", "Titret", "Vibrieren"}},
    {"Test", {"Play a sound", "Ses çal", "Ton abspielen"}},
    {"LEVEL UP!", {"LEVEL UP!", "SEVİYE ATLADIN!", "LEVEL AUFGESTIEGEN!"}},
    {"Out of fuel! One unit costs $10,000",
     {"Out of fuel! One unit costs $10,000", "Yakıt bitti! Bir birim 10.000 $",
      "Kein Sprit mehr! Eine Einheit kostet 10.000 $"}},
    {"FuelBuy", {"Buy fuel", "Yakıt al", "Sprit kaufen"}},
    {"Watch", {"Free fuel", "Bedava yakıt", "Gratis-Sprit"}},
    {"Search", {"Find a rival", "Rakip bul", "Gegner finden"}},
    {"VERSUS", {"VERSUS", "DÜELLO", "DUELL"}},
    {"Welcome to Torque Duke!",
     {"Welcome to Torque Duke!", "Torque Duke'a hoş geldin!", "Willkommen bei Torque Duke!"}},
    {"Win races, earn dollars, collect cars.",
     {"Win races, earn dollars, collect cars.", "Yarış kazan, dolar kazan, araba topla.",
      "Gewinne Rennen, verdiene Dollar, sammle Autos."}},
    {"A gift for you", {"A gift for you", "Sana bir hediye", "Ein Geschenk für dich"}},
    {"Your tank is full: 10 fuel",
     {"Your tank is full: 10 fuel", "Depon dolu: 10 yakıt", "Dein Tank ist voll: 10 Sprit"}},
    {"No internet connection",
     {"No internet connection", "İnternet bağlantısı yok", "Keine Internetverbindung"}},
    {"Versus races need the internet.",
     {"Versus races need the internet.", "Düello yarışları için internet gerekir.",
      "Duellrennen brauchen das Internet."}},
    {"Prize wheel", {"Prize wheel", "Ödül çarkı", "Glücksrad"}},
    {"Spin", {"Spin", "Çevir", "Drehen"}},
    {"You won", {"You won", "Kazandın", "Gewonnen"}},
    {"Ok", {"OK", "Tamam", "OK"}},
    {"Free dollars", {"Free dollars", "Bedava dolar", "Gratis-Dollar"}},
    {"Watch an advert to the end for $5,000",
     {"Watch an advert to the end for $5,000", "Bir reklamı sonuna kadar izle, 5.000 $ kazan",
      "Sieh eine Werbung bis zum Ende für 5.000 $"}},
    {"Login", {"Log in", "Giriş yap", "Anmelden"}},
    {"Logout", {"Log out", "Çıkış yap", "Abmelden"}},
    {"Friends", {"Friends", "Arkadaşlar", "Freunde"}},
    {"Share", {"Share", "Paylaş", "Teilen"}},
    {"Buy", {"Buy", "Satın al", "Kaufen"}},
    {"Select", {"Drive this car", "Bu arabayı sür", "Dieses Auto fahren"}},
    {"Paint", {"Paint", "Boya", "Lackieren"}},
    {"Black", {"Black", "Siyah", "Schwarz"}},
    {"Blue", {"Blue", "Mavi", "Blau"}},
    {"Green", {"Green", "Yeşil", "Grün"}},
    {"Orange", {"Orange", "Turuncu", "Orange"}},
    {"Purple", {"Purple", "Mor", "Lila"}},
    {"Red", {"Red", "Kırmızı", "Rot"}},
    {"White", {"White", "Beyaz", "Weiß"}},
    {"Brake", {"Brake", "Fren", "Bremse"}},
    {"MaxSpeed", {"Top speed", "Azami hız", "Höchstgeschwindigkeit"}},
    {"Torque", {"Torque", "Tork", "Drehmoment"}},
    {"Weight", {"Weight", "Ağırlık", "Gewicht"}},
    {"The car is yours!", {"The car is yours!", "Araba artık senin!", "Das Auto gehört dir!"}},
    {"Not enough dollars", {"Not enough dollars", "Yeterli doların yok", "Nicht genug Dollar"}},
    {"SignIn", {"Sign in", "Oturum aç", "Anmelden"}},
    {"Leaderboard", {"Leaderboard", "Sıralama", "Bestenliste"}},
    {"Reveal", {"Reveal", "Aç", "Aufdecken"}},
    {"Collect", {"Collect", "Topla", "Einsammeln"}},
    {"x2", {"x2", "x2", "x2"}},
    {"Pause", {"Pause", "Duraklat", "Pause"}},
    {"RestartGame", {"Restart", "Yeniden başla", "Neustart"}},
    {"Replay", {"Replay", "Tekrar izle", "Wiederholung"}},
    {"WinGo", {"Next race", "Sonraki yarış", "Nächstes Rennen"}},
    {"MenuGo", {"Menu", "Menü", "Menü"}},
    {"Camera", {"Camera", "Kamera", "Kamera"}},
    {"Customize", {"Customize", "Özelleştir", "Anpassen"}},
    {"N", {"N", "N", "N"}},
    {"240 KM/H!", {"240 KM/H!", "240 KM/S!", "240 KM/H!"}},
    {"3 2 1 GO", {"3 2 1 GO", "3 2 1 BAŞLA", "3 2 1 LOS"}},
    {"0\nKMH", {"0\nKM/H", "0\nKM/S", "0\nKM/H"}},
    // Only English has it: the other languages fall back to it.
    {"version", {"VERSION", "", "", "", ""}},
};

const Entry* Find(std::string_view key) {
  for (const Entry& entry : kTable) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

}  // namespace

LocalLocalization::LocalLocalization(Clock clock, Log& log)
    : clock_(std::move(clock)),
      log_(log),
      locales_{{"en", "English"},
               {"tr", "Türkçe"},
               {"de", "Deutsch"},
               {"es", "Español"},
               {"pt", "Português"}} {}

void LocalLocalization::Initialize() {
  if (started_) return;
  started_ = true;
  readyAt_ = clock_() + initDelay_;
  log_.Info("Localization initialising (local provider)");
}

bool LocalLocalization::IsInitialized() const { return started_ && clock_() >= readyAt_; }

bool LocalLocalization::SetSelectedLocale(int index) {
  if (!IsInitialized() || index < 0 || index >= static_cast<int>(locales_.size())) return false;
  selected_ = index;
  selections_.push_back(index);
  log_.Info("Locale selected: " + locales_[static_cast<std::size_t>(index)].code);
  return true;
}

std::string LocalLocalization::Translate(std::string_view key) const {
  const Entry* entry = Find(key);
  if (entry == nullptr) return std::string(key);
  const std::string_view text = entry->text[static_cast<std::size_t>(selected_)];
  return std::string(text.empty() ? entry->text[0] : text);
}

bool LocalLocalization::HasText(std::string_view key, int language) const {
  const Entry* entry = Find(key);
  return entry != nullptr && language >= 0 && language < static_cast<int>(kLanguages) &&
         !entry->text[static_cast<std::size_t>(language)].empty();
}

}  // namespace tdk

/*
 * Holds the interface's wording in a compiled-in table and serves it in the language currently
 * selected. A lookup runs in two steps: the key picks a row, then the selected position picks a
 * column, and an empty column gives way to the English one at position 0. That position is the
 * shared state: it starts at English, changes only through an accepted selection, and indexes both
 * the list of languages and the table's columns, so the two must stay in the same order. Selecting
 * works only after Initialize has been called and its delay has run out, while translating works
 * from construction on.
 */
#include "platform/sdk/localization.h"

#include <array>

#include "platform/engine/log.h"

namespace tdk {

namespace {

// The interface's words, one column per language of the list; a column left out falls back
// to English. Keys are the texts the scenes are built with (for a button, its name).
constexpr std::size_t kLanguages = 5;
// One row of the table. Its views point at string literals, which live as long as the program, so
// rows own nothing and can be built at compile time.
struct Entry {
  // Matched byte for byte, including case, punctuation and line breaks: "settings" and "Settings"
  // are separate rows, with "AYARLAR" and "Ayarlar" as their Turkish texts. Changing a key here
  // means changing the text or object name that asks for it.
  std::string_view key;
  // Indexed by language position: 0 English, 1 Turkish, 2 German, 3 Spanish, 4 Portuguese. Columns
  // missing at the end of a row become empty views, which count as "no text", whereas a sixth text
  // would not compile. A gap in the middle has to be written as "", or the later languages would
  // slide into the wrong column.
  std::array<std::string_view, kLanguages> text;
};
// Rows are found by key, so their order matters only if a key is repeated, when the earlier row
// wins. Column 0 has to be filled in even where it equals the key, because the fallback reads that
// column and not the key. The two often differ: "Left" is shown as "Previous", "Open" as
// "Milestones" and "VGA" as "Low". Words that look alike can still need separate rows, since
// "Left" and "Next" are both "Weiter" in German but "Önceki" and "İleri" in Turkish.
constexpr Entry kTable[] = {
    {"settings", {"SETTINGS", "AYARLAR", "EINSTELLUNGEN", "AJUSTES", "CONFIGURAÇÕES"}},
    {"music", {"MUSIC", "MÜZİK", "MUSIK", "MÚSICA", "MÚSICA"}},
    {"sound", {"SOUND", "SES", "TON", "SONIDO", "SOM"}},
    {"language", {"LANGUAGE", "DİL", "SPRACHE", "IDIOMA", "IDIOMA"}},
    {"controls", {"CONTROLS", "KONTROLLER", "STEUERUNG", "CONTROLES", "CONTROLES"}},
    {"race", {"RACE", "YARIŞ", "RENNEN", "CARRERA", "CORRIDA"}},
    {"TORQUE DUKE", {"TORQUE DUKE", "TORQUE DUKE", "TORQUE DUKE", "TORQUE DUKE", "TORQUE DUKE"}},
    {"LOADING...", {"LOADING...", "YÜKLENİYOR...", "LÄDT...", "CARGANDO...", "CARREGANDO..."}},
    {"GETTING READY...",
     {"GETTING READY...", "HAZIRLANIYOR...", "WIRD VORBEREITET...", "PREPARANDO...",
      "PREPARANDO..."}},
    {"CITY STREET RACING",
     {"CITY STREET RACING", "ŞEHİR SOKAKLARINDA YARIŞ", "STRASSENRENNEN IN DER STADT",
      "CARRERAS CALLEJERAS", "CORRIDAS DE RUA"}},
    {"CHOOSE YOUR DRIVER",
     {"CHOOSE YOUR DRIVER", "SÜRÜCÜNÜ SEÇ", "WÄHLE DEINEN FAHRER", "ELIGE TU PILOTO",
      "ESCOLHA SEU PILOTO"}},
    {"Continue", {"Continue", "Devam", "Weiter", "Continuar", "Continuar"}},
    {"Left", {"Previous", "Önceki", "Zurück", "Anterior", "Anterior"}},
    {"Right", {"Next", "Sonraki", "Weiter", "Siguiente", "Próximo"}},
    {"Next", {"Next", "İleri", "Weiter", "Siguiente", "Próximo"}},
    {"Previous", {"Previous", "Önceki", "Zurück", "Anterior", "Anterior"}},
    {"TAP TO GO ON",
     {"TAP TO GO ON", "DEVAM İÇİN DOKUN", "TIPPEN ZUM FORTFAHREN", "TOCA PARA SEGUIR",
      "TOQUE PARA CONTINUAR"}},
    {"Hey rookie! Welcome to Torque Duke.",
     {"Hey rookie! Welcome to Torque Duke.", "Selam çaylak! Torque Duke'a hoş geldin.",
      "Hallo, Neuling! Willkommen bei Torque Duke.", "¡Hola, novato! Bienvenido a Torque Duke.",
      "Olá, novato! Bem-vindo ao Torque Duke."}},
    {"Ready to own these streets?",
     {"Ready to own these streets?", "Bu sokakların hâkimi olmaya hazır mısın?",
      "Bereit, diese Straßen zu erobern?", "¿Listo para dominar estas calles?",
      "Pronto para dominar estas ruas?"}},
    {"The city streets are your race track now.",
     {"The city streets are your race track now.", "Artık şehrin sokakları senin yarış pistin.",
      "Die Straßen der Stadt sind jetzt deine Rennstrecke.",
      "Las calles de la ciudad son ahora tu circuito.",
      "As ruas da cidade agora são a sua pista."}},
    {"Win races to earn dollars and experience.",
     {"Win races to earn dollars and experience.", "Yarış kazan, dolar ve deneyim topla.",
      "Gewinne Rennen für Dollar und Erfahrung.",
      "Gana carreras para conseguir dólares y experiencia.",
      "Vença corridas para ganhar dólares e experiência."}},
    {"Level up to open new cities around the world.",
     {"Level up to open new cities around the world.",
      "Seviye atla, dünyanın dört bir yanında yeni şehirler aç.",
      "Steig im Level auf und schalte neue Städte auf der ganzen Welt frei.",
      "Sube de nivel para abrir nuevas ciudades por todo el mundo.",
      "Suba de nível para abrir novas cidades pelo mundo."}},
    {"First, pick how you want to steer.",
     {"First, pick how you want to steer.", "Önce nasıl yön vereceğini seç.",
      "Wähle zuerst, wie du lenken willst.", "Primero, elige cómo quieres girar.",
      "Primeiro, escolha como quer virar."}},
    {"How do you want to steer?",
     {"How do you want to steer?", "Nasıl sürmek istersin?", "Wie möchtest du lenken?",
      "¿Cómo quieres girar?", "Como você quer virar?"}},
    {"CheckTouchScreen", {"Touch", "Dokunma", "Touch", "Táctil", "Toque"}},
    {"CheckGyro", {"Tilt", "Eğme", "Neigen", "Inclinar", "Inclinar"}},
    {"CheckSteeringWheel", {"Wheel", "Direksiyon", "Lenkrad", "Volante", "Volante"}},
    {"CheckJoystick", {"Stick", "Çubuk", "Stick", "Palanca", "Alavanca"}},
    {"StartTutorial",
     {"Start practice", "Antrenmana başla", "Training starten", "Empezar práctica",
      "Começar treino"}},
    {"Hold ↑ to speed up, let go to slow down.",
     {"Hold ↑ to speed up, let go to slow down.",
      "Hızlanmak için ↑ tuşunu basılı tut, yavaşlamak için bırak.",
      "Halte ↑, um zu beschleunigen; lass los, um langsamer zu werden.",
      "Mantén ↑ para acelerar, suéltalo para frenar.",
      "Segure ↑ para acelerar, solte para desacelerar."}},
    {"Collect all eight boxes to finish the practice.",
     {"Collect all eight boxes to finish the practice.",
      "Antrenmanı bitirmek için sekiz kutunun hepsini topla.",
      "Sammle alle acht Kisten, um das Training zu beenden.",
      "Recoge las ocho cajas para terminar la práctica.",
      "Pegue as oito caixas para terminar o treino."}},
    {"Practice complete! The city is waiting.",
     {"Practice complete! The city is waiting.", "Antrenman tamam! Şehir seni bekliyor.",
      "Training geschafft! Die Stadt wartet.", "¡Práctica completada! La ciudad te espera.",
      "Treino concluído! A cidade está esperando."}},
    {"Close", {"Close", "Kapat", "Schließen", "Cerrar", "Fechar"}},
    {"Menu", {"Menu", "Menü", "Menü", "Menú", "Menu"}},
    {"Race", {"Race", "Yarış", "Rennen", "Carrera", "Corrida"}},
    {"Garage", {"Garage", "Garaj", "Garage", "Garaje", "Garagem"}},
    {"Versus", {"Versus", "Düello", "Duell", "Duelo", "Duelo"}},
    {"Arena", {"Arena", "Arena", "Arena", "Arena", "Arena"}},
    {"Settings", {"Settings", "Ayarlar", "Einstellungen", "Ajustes", "Configurações"}},
    {"Profile", {"Profile", "Profil", "Profil", "Perfil", "Perfil"}},
    {"WheelButton",
     {"Spin the wheel", "Çarkı çevir", "Glücksrad drehen", "Girar la ruleta", "Girar a roleta"}},
    {"WatchButton",
     {"Free dollars", "Bedava dolar", "Gratis-Dollar", "Dólares gratis", "Dólares grátis"}},
    {"Open", {"Milestones", "Hedefler", "Meilensteine", "Metas", "Metas"}},
    {"Clear", {"Reset", "Sıfırla", "Zurücksetzen", "Reiniciar", "Reiniciar"}},
    {"Girdi0", {"Level 30", "Seviye 30", "Level 30", "Nivel 30", "Nível 30"}},
    {"Girdi1", {"Level 20", "Seviye 20", "Level 20", "Nivel 20", "Nível 20"}},
    {"Girdi2", {"Level 10", "Seviye 10", "Level 10", "Nivel 10", "Nível 10"}},
    {"Girdi3", {"Level 3", "Seviye 3", "Level 3", "Nivel 3", "Nível 3"}},
    {"Girdi4", {"Level 2", "Seviye 2", "Level 2", "Nivel 2", "Nível 2"}},
    {"Girdi5",
     {"Open to all", "Herkese açık", "Für alle offen", "Abierto a todos", "Aberto a todos"}},
    {"ISTANBUL", {"ISTANBUL", "İSTANBUL", "ISTANBUL", "ESTAMBUL", "ISTAMBUL"}},
    {"NEWYORK", {"NEW YORK", "NEW YORK", "NEW YORK", "NUEVA YORK", "NOVA YORK"}},
    {"ALBERTA", {"ALBERTA", "ALBERTA", "ALBERTA", "ALBERTA", "ALBERTA"}},
    {"NUUK", {"NUUK", "NUUK", "NUUK", "NUUK", "NUUK"}},
    {"SAHARA", {"SAHARA", "SAHRA", "SAHARA", "SÁHARA", "SAARA"}},
    {"SALVADOR", {"SALVADOR", "SALVADOR", "SALVADOR", "SALVADOR", "SALVADOR"}},
    {"Istanbul", {"Istanbul", "İstanbul", "Istanbul", "Estambul", "Istambul"}},
    {"New York", {"New York", "New York", "New York", "Nueva York", "Nova York"}},
    {"Alberta", {"Alberta", "Alberta", "Alberta", "Alberta", "Alberta"}},
    {"Nuuk", {"Nuuk", "Nuuk", "Nuuk", "Nuuk", "Nuuk"}},
    {"Sahara", {"Sahara", "Sahra", "Sahara", "Sáhara", "Saara"}},
    {"Salvador", {"Salvador", "Salvador", "Salvador", "Salvador", "Salvador"}},
    {"Start", {"Start", "Başla", "Start", "Empezar", "Começar"}},
    {"Back", {"Back", "Geri", "Zurück", "Atrás", "Voltar"}},
    {"Your level is too low for this map",
     {"Your level is too low for this map", "Bu harita için seviyen düşük",
      "Dein Level reicht für diese Karte nicht", "Tu nivel es demasiado bajo para este mapa",
      "Seu nível é baixo demais para este mapa"}},
    {"Instagram",
     {"Follow on Instagram", "Instagram'da takip et", "Auf Instagram folgen",
      "Síguenos en Instagram", "Siga no Instagram"}},
    {"Youtube",
     {"Subscribe on YouTube", "YouTube'da abone ol", "Auf YouTube abonnieren",
      "Suscríbete en YouTube", "Inscreva-se no YouTube"}},
    {"Social",
     {"Friends and sharing", "Arkadaşlar ve paylaşım", "Freunde und Teilen", "Amigos y compartir",
      "Amigos e compartilhar"}},
    {"Enjoying Torque Duke? Rate us!",
     {"Enjoying Torque Duke? Rate us!", "Torque Duke hoşuna gitti mi? Bizi puanla!",
      "Gefällt dir Torque Duke? Bewerte uns!", "¿Te gusta Torque Duke? ¡Valóranos!",
      "Curtindo o Torque Duke? Avalie-nos!"}},
    {"Rate", {"Rate", "Puanla", "Bewerten", "Valorar", "Avaliar"}},
    {"Later", {"Later", "Sonra", "Später", "Más tarde", "Mais tarde"}},
    {"Leave the game?",
     {"Leave the game?", "Oyundan çıkılsın mı?", "Spiel verlassen?", "¿Salir del juego?",
      "Sair do jogo?"}},
    {"Quit", {"Quit", "Çık", "Beenden", "Salir", "Sair"}},
    {"Stay", {"Stay", "Kal", "Bleiben", "Quedarse", "Ficar"}},
    {"AmbientOn", {"Shadows on", "Gölgeler açık", "Schatten an", "Con sombras", "Sombras ligadas"}},
    {"AmbientOff",
     {"Shadows off", "Gölgeler kapalı", "Schatten aus", "Sin sombras", "Sombras desligadas"}},
    {"BlurOn", {"Blur on", "Bulanıklık açık", "Unschärfe an", "Con desenfoque", "Desfoque ligado"}},
    {"BlurOff",
     {"Blur off", "Bulanıklık kapalı", "Unschärfe aus", "Sin desenfoque", "Desfoque desligado"}},
    {"Portrait", {"Portrait", "Dikey", "Hochformat", "Vertical", "Retrato"}},
    {"Landscape", {"Landscape", "Yatay", "Querformat", "Horizontal", "Paisagem"}},
    {"VGA", {"Low", "Düşük", "Niedrig", "Baja", "Baixa"}},
    {"HD", {"Medium", "Orta", "Mittel", "Media", "Média"}},
    {"FHD", {"High", "Yüksek", "Hoch", "Alta", "Alta"}},
    {"FHD2", {"Ultra", "Ultra", "Ultra", "Ultra", "Ultra"}},
    {"English", {"English", "English", "English", "English", "English"}},
    {"Türkçe", {"Türkçe", "Türkçe", "Türkçe", "Türkçe", "Türkçe"}},
    {"Deutsch", {"Deutsch", "Deutsch", "Deutsch", "Deutsch", "Deutsch"}},
    {"Español", {"Español", "Español", "Español", "Español", "Español"}},
    {"Português", {"Português", "Português", "Português", "Português", "Português"}},
    {"Sound", {"Sound", "Ses", "Ton", "Sonido", "Som"}},
    {"RateUs",
     {"Rate the game", "Oyunu puanla", "Spiel bewerten", "Valorar el juego", "Avaliar o jogo"}},
    {"Vibrate", {"Vibrate", "Titret", "Vibrieren", "Vibrar", "Vibrar"}},
    {"Test", {"Play a sound", "Ses çal", "Ton abspielen", "Probar sonido", "Testar som"}},
    {"LEVEL UP!",
     {"LEVEL UP!", "SEVİYE ATLADIN!", "LEVEL AUFGESTIEGEN!", "¡SUBES DE NIVEL!",
      "SUBIU DE NÍVEL!"}},
    {"Out of fuel! One unit costs $10,000",
     {"Out of fuel! One unit costs $10,000", "Yakıt bitti! Bir birim 10.000 $",
      "Kein Sprit mehr! Eine Einheit kostet 10.000 $",
      "¡Sin combustible! Una unidad cuesta 10.000 $",
      "Sem combustível! Uma unidade custa US$ 10.000"}},
    {"FuelBuy",
     {"Buy fuel", "Yakıt al", "Sprit kaufen", "Comprar combustible", "Comprar combustível"}},
    {"Watch",
     {"Free fuel", "Bedava yakıt", "Gratis-Sprit", "Combustible gratis", "Combustível grátis"}},
    {"Search", {"Find a rival", "Rakip bul", "Gegner finden", "Buscar rival", "Buscar rival"}},
    {"VERSUS", {"VERSUS", "DÜELLO", "DUELL", "DUELO", "DUELO"}},
    {"Welcome to Torque Duke!",
     {"Welcome to Torque Duke!", "Torque Duke'a hoş geldin!", "Willkommen bei Torque Duke!",
      "¡Bienvenido a Torque Duke!", "Bem-vindo ao Torque Duke!"}},
    {"Win races, earn dollars, collect cars.",
     {"Win races, earn dollars, collect cars.", "Yarış kazan, dolar kazan, araba topla.",
      "Gewinne Rennen, verdiene Dollar, sammle Autos.",
      "Gana carreras, consigue dólares, colecciona coches.",
      "Vença corridas, ganhe dólares, colecione carros."}},
    {"A gift for you",
     {"A gift for you", "Sana bir hediye", "Ein Geschenk für dich", "Un regalo para ti",
      "Um presente para você"}},
    {"Your tank is full: 10 fuel",
     {"Your tank is full: 10 fuel", "Depon dolu: 10 yakıt", "Dein Tank ist voll: 10 Sprit",
      "Tu depósito está lleno: 10 de combustible", "Seu tanque está cheio: 10 de combustível"}},
    {"No internet connection",
     {"No internet connection", "İnternet bağlantısı yok", "Keine Internetverbindung",
      "Sin conexión a internet", "Sem conexão com a internet"}},
    {"Versus races need the internet.",
     {"Versus races need the internet.", "Düello yarışları için internet gerekir.",
      "Duellrennen brauchen das Internet.", "Los duelos necesitan internet.",
      "Os duelos precisam de internet."}},
    {"Prize wheel",
     {"Prize wheel", "Ödül çarkı", "Glücksrad", "Ruleta de premios", "Roleta de prêmios"}},
    {"Spin", {"Spin", "Çevir", "Drehen", "Girar", "Girar"}},
    {"You won", {"You won", "Kazandın", "Gewonnen", "Has ganado", "Você ganhou"}},
    {"Ok", {"OK", "Tamam", "OK", "Aceptar", "OK"}},
    {"Free dollars",
     {"Free dollars", "Bedava dolar", "Gratis-Dollar", "Dólares gratis", "Dólares grátis"}},
    {"Watch an advert to the end for $5,000",
     {"Watch an advert to the end for $5,000", "Bir reklamı sonuna kadar izle, 5.000 $ kazan",
      "Sieh eine Werbung bis zum Ende für 5.000 $", "Mira un anuncio hasta el final y gana 5.000 $",
      "Assista a um anúncio até o fim e ganhe US$ 5.000"}},
    {"Login", {"Log in", "Giriş yap", "Anmelden", "Iniciar sesión", "Entrar"}},
    {"Logout", {"Log out", "Çıkış yap", "Abmelden", "Cerrar sesión", "Sair"}},
    {"Friends", {"Friends", "Arkadaşlar", "Freunde", "Amigos", "Amigos"}},
    {"Share", {"Share", "Paylaş", "Teilen", "Compartir", "Compartilhar"}},
    {"Buy", {"Buy", "Satın al", "Kaufen", "Comprar", "Comprar"}},
    {"Select",
     {"Drive this car", "Bu arabayı sür", "Dieses Auto fahren", "Conducir este coche",
      "Dirigir este carro"}},
    {"Paint", {"Paint", "Boya", "Lackieren", "Pintura", "Pintura"}},
    {"Black", {"Black", "Siyah", "Schwarz", "Negro", "Preto"}},
    {"Blue", {"Blue", "Mavi", "Blau", "Azul", "Azul"}},
    {"Green", {"Green", "Yeşil", "Grün", "Verde", "Verde"}},
    {"Orange", {"Orange", "Turuncu", "Orange", "Naranja", "Laranja"}},
    {"Purple", {"Purple", "Mor", "Lila", "Morado", "Roxo"}},
    {"Red", {"Red", "Kırmızı", "Rot", "Rojo", "Vermelho"}},
    {"White", {"White", "Beyaz", "Weiß", "Blanco", "Branco"}},
    {"Brake", {"Brake", "Fren", "Bremse", "Freno", "Freio"}},
    {"MaxSpeed",
     {"Top speed", "Azami hız", "Höchstgeschwindigkeit", "Velocidad máxima", "Velocidade máxima"}},
    {"Torque", {"Torque", "Tork", "Drehmoment", "Par motor", "Torque"}},
    {"Weight", {"Weight", "Ağırlık", "Gewicht", "Peso", "Peso"}},
    {"The car is yours!",
     {"The car is yours!", "Araba artık senin!", "Das Auto gehört dir!", "¡El coche es tuyo!",
      "O carro é seu!"}},
    {"Not enough dollars",
     {"Not enough dollars", "Yeterli doların yok", "Nicht genug Dollar",
      "No tienes suficientes dólares", "Dólares insuficientes"}},
    {"SignIn", {"Sign in", "Oturum aç", "Anmelden", "Iniciar sesión", "Entrar"}},
    {"Leaderboard", {"Leaderboard", "Sıralama", "Bestenliste", "Clasificación", "Classificação"}},
    {"Reveal", {"Reveal", "Aç", "Aufdecken", "Descubrir", "Revelar"}},
    {"Collect", {"Collect", "Topla", "Einsammeln", "Recoger", "Coletar"}},
    {"x2", {"x2", "x2", "x2", "x2", "x2"}},
    {"Pause", {"Pause", "Duraklat", "Pause", "Pausa", "Pausa"}},
    {"BackOnTheRoad",
     {"Back on the road", "Yola geri dön", "Zurück auf die Straße", "Volver a la carretera",
      "Voltar à estrada"}},
    {"RestartGame", {"Restart", "Yeniden başla", "Neustart", "Reiniciar", "Reiniciar"}},
    {"Replay", {"Replay", "Tekrar izle", "Wiederholung", "Repetición", "Replay"}},
    {"WinGo",
     {"Next race", "Sonraki yarış", "Nächstes Rennen", "Siguiente carrera", "Próxima corrida"}},
    {"MenuGo", {"Menu", "Menü", "Menü", "Menú", "Menu"}},
    {"Camera", {"Camera", "Kamera", "Kamera", "Cámara", "Câmera"}},
    {"Customize", {"Customize", "Özelleştir", "Anpassen", "Personalizar", "Personalizar"}},
    {"N", {"N", "N", "N", "N", "N"}},
    {"240 KM/H!", {"240 KM/H!", "240 KM/S!", "240 KM/H!", "¡240 KM/H!", "240 KM/H!"}},
    {"GO!", {"GO!", "BAŞLA!", "LOS!", "¡YA!", "JÁ!"}},
    {"Victory", {"Victory", "Zafer", "Sieg", "Victoria", "Vitória"}},
    {"Defeat", {"Defeat", "Yenilgi", "Niederlage", "Derrota", "Derrota"}},
    {"Time over",
     {"Time over", "Süre doldu", "Zeit abgelaufen", "Tiempo agotado", "Tempo esgotado"}},
    {"PLACE", {"PLACE", "SIRA", "PLATZ", "PUESTO", "POSIÇÃO"}},
    {"PRIZE", {"PRIZE", "ÖDÜL", "PREIS", "PREMIO", "PRÊMIO"}},
    {"FINISHING ORDER",
     {"FINISHING ORDER", "VARIŞ SIRASI", "ZIELEINLAUF", "ORDEN DE LLEGADA", "ORDEM DE CHEGADA"}},
    {"A reward waits after the race",
     {"A reward waits after the race", "Yarıştan sonra bir ödül seni bekliyor",
      "Nach dem Rennen wartet eine Belohnung", "Tras la carrera te espera un premio",
      "Depois da corrida há um prêmio à sua espera"}},
    {"The gas stays down by itself.\n← → steer, ↓ brake and reverse, R back on the road, C camera, "
     "Esc pause",
     {"The gas stays down by itself.\n← → steer, ↓ brake and reverse, R back on the road, C "
      "camera, Esc pause",
      "Gaz kendiliğinden basılı kalır.\n← → direksiyon, ↓ fren ve geri, R yola dön, C kamera, "
      "Esc duraklat",
      "Das Gas bleibt von selbst gedrückt.\n← → lenken, ↓ bremsen und rückwärts, R zurück auf "
      "die Straße, C Kamera, Esc Pause",
      "El acelerador se queda pisado solo.\n← → girar, ↓ frenar y marcha atrás, R volver a la "
      "carretera, C cámara, Esc pausa",
      "O acelerador fica pisado sozinho.\n← → virar, ↓ travar e marcha à ré, R voltar à "
      "estrada, C câmera, Esc pausa"}},
    {"↑ gas, ← → steer, ↓ brake and reverse",
     {"↑ gas, ← → steer, ↓ brake and reverse", "↑ gaz, ← → direksiyon, ↓ fren ve geri",
      "↑ Gas, ← → lenken, ↓ bremsen und rückwärts",
      "↑ acelerar, ← → girar, ↓ frenar y marcha atrás",
      "↑ acelerar, ← → virar, ↓ travar e marcha à ré"}},
    {"0\nKMH", {"0\nKM/H", "0\nKM/S", "0\nKM/H", "0\nKM/H", "0\nKM/H"}},
    // Only English has it: the other languages fall back to it.
    {"version", {"VERSION", "", "", "", ""}},
};

// Walks the table from the top and compares each key, so the cost grows with the number of rows
// and a miss reads them all. The pointer returned leads into the constant table: it stays valid
// for the whole run and the caller must not free it. Translate and HasText both go through here,
// so they agree on which row a key means.
const Entry* Find(std::string_view key) {
  for (const Entry& entry : kTable) {
    // The loop variable has to be a reference: with a copy, the address returned would belong to a
    // local that is gone once the function ends.
    if (entry.key == key) return &entry;
  }
  // A null result means that no row has this key, an ordinary outcome that callers must test
  // before they read a column. An empty key ends here too, as no row has one.
  return nullptr;
}

}  // namespace

// The order of this list fixes what each position means, and it must match the columns of kTable:
// "de" is third here, so position 2 reads the third text of a row. A new language therefore needs
// an entry here, a larger kLanguages and a text in the same place in the rows; with only the list
// extended, the new position would pass the check in SetSelectedLocale and then index past the end
// of a row. The log is kept by reference and must outlive this object, while the clock is taken
// over.
LocalLocalization::LocalLocalization(Clock clock, Log& log)
    : clock_(std::move(clock)),
      log_(log),
      locales_{{"en", "English"},
               {"tr", "Türkçe"},
               {"de", "Deutsch"},
               {"es", "Español"},
               {"pt", "Português"}} {}

// Starts the wait without blocking: it only notes when the wait will be over, and IsInitialized
// compares the clock with that moment. No thread or timer is involved, so nothing announces the
// end and callers have to ask again.
void LocalLocalization::Initialize() {
  // A repeated call must not move the deadline, or calling this regularly would keep the provider
  // from ever becoming ready.
  if (started_) return;
  started_ = true;
  // The delay is read once, here, so SetInitDelay has an effect only before the first Initialize.
  // With the default of 0.5 and a clock reading 12.0, the provider is ready from 12.5 on.
  readyAt_ = clock_() + initDelay_;
  log_.Info("Localization initialising (local provider)");
}

// started_ is tested first because readyAt_ is 0.0 until Initialize runs, and a clock already past
// zero would otherwise count as ready. It also means the clock isn't read before the start. The
// moment readyAt_ itself counts as ready: with a deadline of 12.5, a reading of 12.4 gives false
// and 12.5 gives true.
bool LocalLocalization::IsInitialized() const { return started_ && clock_() >= readyAt_; }

// Changes the language for later Translate calls; strings already handed out are copies and keep
// their old wording. Whoever shows them has to notice the new position and ask again, as
// LocalizedText does.
bool LocalLocalization::SetSelectedLocale(int index) {
  // The size is cast to int so that the comparison stays signed. With five languages, positions 0
  // to 4 pass, while -1 and 5 are refused. A refusal leaves the selection, the history and the log
  // as they were. This is the check that lets Translate index a row with selected_ without testing
  // it again.
  if (!IsInitialized() || index < 0 || index >= static_cast<int>(locales_.size())) return false;
  selected_ = index;
  // Choosing the language that is already selected is accepted as well and adds another entry, so
  // the history holds accepted calls, not changes: choosing 2, 2 and 0 leaves 2, 2, 0.
  selections_.push_back(index);
  log_.Info("Locale selected: " + locales_[static_cast<std::size_t>(index)].code);
  return true;
}

// Does not ask whether initialisation has finished: before that the selection is still 0, so
// callers get English and not an error. With position 2 selected, "Quit" gives "Beenden";
// "version" has an empty German column and gives the English "VERSION"; a key without a row comes
// back as it was passed.
std::string LocalLocalization::Translate(std::string_view key) const {
  const Entry* entry = Find(key);
  // A miss is neither logged nor reported, so a mistyped key shows up on screen as itself. HasText
  // can tell such a miss from a text that happens to equal its key.
  if (entry == nullptr) return std::string(key);
  // selected_ is within the row because it starts at 0 and changes only after the range check in
  // SetSelectedLocale, which holds as long as the language list is no longer than kLanguages.
  const std::string_view text = entry->text[static_cast<std::size_t>(selected_)];
  // Emptiness is the only sign of a missing translation, so a text can't be made blank on purpose
  // in one language: it would turn into the English one. The result is a new string, independent
  // of the key passed in and of later selections.
  return std::string(text.empty() ? entry->text[0] : text);
}

// Looks at the column asked for, whatever language is selected, which makes it fit for finding
// gaps that Translate covers up. For "version" it is true at position 0 and false at 1 to 4. It
// tests for presence, not for difference from English: "Arena" reads the same in every column and
// still counts as having its own text.
bool LocalLocalization::HasText(std::string_view key, int language) const {
  const Entry* entry = Find(key);
  // The order of the tests matters: the null check comes before the row is read and both bounds
  // come before the index, so an unknown key or a position such as -1 or 5 gives false without
  // touching the table.
  return entry != nullptr && language >= 0 && language < static_cast<int>(kLanguages) &&
         !entry->text[static_cast<std::size_t>(language)].empty();
}

}  // namespace tdk

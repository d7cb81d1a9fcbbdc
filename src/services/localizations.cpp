#include "services/localizations.h"

#include <stdexcept>

namespace sparkhollow::services {

Localizations::ReadOnlyDictionary Localizations::Strings;
std::shared_ptr<const Localizations::Table> Localizations::Stringspriv;
std::shared_ptr<const Localizations::Table> Localizations::StringsEN;

namespace {

using Table = Localizations::Table;

void Add(Table& table, std::string_view key, std::string text) {
  Localizations::Add(table, std::string(key), std::move(text));
}

// A credit entry: the role in the header colour, then the names in the name colour.
std::string Credit(std::string_view role, const std::string& names) {
  return "[004F6A]" + std::string(role) + "[-] \n[BD3922]" + names;
}

// ---------------------------------------------------------------------------------------------
// Russian

void FillRussian(Table& t, int tipPrice) {
  Add(t, "tutStep1", "Чтобы пройти уровень, нужно подключить все дома к электростанции");
  Add(t, "tutStep2",
      "Нажмите на элемент, чтобы изменить его положение. Подключённые элементы становятся "
      "жёлтыми");
  Add(t, "tutStep3",
      "Если уровень вызывает затруднения, можно воспользоваться подсказкой. Нажмите и "
      "удерживайте элемент, чтобы за монеты установить его в правильное положение");
  Add(t, "tipAbout", "Открыть элемент за " + std::to_string(tipPrice));
  Add(t, "tutTipAbout", "Открыть элемент?");
  Add(t, "lvlComplete", "Уровень пройден!");
  Add(t, "store", "Магазин");
  Add(t, "hardAbout",
      "Набор «Без границ» — края поля соединены. Электричество можно передавать через границы "
      "поля");
  Add(t, "invisAbout",
      "Набор «Невидимки» — пустые клетки на самом деле не пустые, неподключённые элементы "
      "невидимы. Начинайте решать уровень вокруг электростанции");
  Add(t, "greedyAbout",
      "Набор «Жадный» — дом с несколькими входами загорается, только когда ток подведён к каждому "
      "его входу");
  Add(t, "rateHeader", "Вам нравится игра? Оцените её!");
  Add(t, "rateNotNow", "Не сейчас");
  Add(t, "rateDo", "Оценить");
  Add(t, "lvl", "Уровень: ");
  Add(t, "diff", "Сложность: ");
  Add(t, "credits", "Авторы");
  Add(t, "exit", "Нажмите еще раз, чтобы выйти");
  Add(t, "copied", "Скопировано в буфер обмена");
  Add(t, "loading", "Загрузка...");
  Add(t, "help1",
      "- Чтобы воспользоваться подсказкой, нажмите и удерживайте элемент, и он встанет в "
      "правильное положение");
  Add(t, "help2",
      "- Набор «Без границ» — края поля соединены. Электричество можно передавать через "
      "границы поля");
  Add(t, "help3",
      "- Набор «Невидимки» — пустые клетки на самом деле не пустые, неподключённые элементы "
      "невидимы. Начинайте решать уровень вокруг электростанции");
  Add(t, "classicPackage", "Классический набор");
  Add(t, "hardPackage", "Набор «Без границ»");
  Add(t, "invisPackage", "Набор «Невидимки»");
  Add(t, "greedyPackage", "Набор «Жадный»");
  Add(t, "kidsPackage", "Детский набор");
  Add(t, "adtext", "Попробуйте нашу новую головоломку!");
  Add(t, "adplaytext", "Играть");
  Add(t, "animEnabled", "Отключить анимацию");
  Add(t, "animDisabled", "Включить анимацию");
  Add(t, "housesShop", "Дома");
  Add(t, "themesShop", "Темы");
  Add(t, "policy", "Политика конфиденциальности");
  Add(t, "ruleClassic", "Зажгите свет в каждом доме");
  Add(t, "ruleNoBorders", "Края поля соединены");
  Add(t, "ruleInvisible", "Без тока элементы не видны");
  Add(t, "ruleGreedy", "Каждому входу дома нужен ток");
  Add(t, "ruleKids", "Маленькие поля для малышей");
}

// ---------------------------------------------------------------------------------------------
// Ukrainian

void FillUkrainian(Table& t, int tipPrice) {
  Add(t, "tutStep1", "Щоб пройти рівень, потрібно підключити всі будинки до електростанції");
  Add(t, "tutStep2",
      "Торкніться елемента, щоб змінити його положення. Підключені елементи стають жовтими");
  Add(t, "tutStep3",
      "Якщо рівень складний, можна скористатися підказкою. Натисніть і утримуйте елемент, щоб "
      "за монети встановити його в правильне положення");
  Add(t, "tipAbout", "Відкрити елемент за " + std::to_string(tipPrice));
  Add(t, "tutTipAbout", "Відкрити елемент?");
  Add(t, "lvlComplete", "Рівень пройдено!");
  Add(t, "store", "Магазин");
  Add(t, "hardAbout",
      "Набір «Без меж» — краї поля з’єднані. Електрику можна передавати через межі поля");
  Add(t, "invisAbout",
      "Набір «Невидимки» — порожні клітинки насправді не порожні, непідключені елементи "
      "невидимі. Починайте розв’язувати рівень навколо електростанції");
  Add(t, "greedyAbout",
      "Набір «Жадібний» — будинок з кількома входами світиться, лише коли струм підведено до "
      "кожного його входу");
  Add(t, "rateHeader", "Вам подобається гра? Оцініть її!");
  Add(t, "rateNotNow", "Не зараз");
  Add(t, "rateDo", "Оцінити");
  Add(t, "lvl", "Рівень: ");
  Add(t, "diff", "Складність: ");
  Add(t, "credits", "Автори");
  Add(t, "exit", "Натисніть ще раз , щоб вийти");
  Add(t, "copied", "Скопійовано в буфер обміну");
  Add(t, "loading", "Завантаження...");
  Add(t, "help1",
      "- Щоб скористатися підказкою, натисніть і утримуйте елемент, і він стане в правильне "
      "положення");
  Add(t, "help2",
      "- Набір «Без меж» — краї поля з’єднані. Електрику можна передавати через межі поля");
  Add(t, "help3",
      "- Набір «Невидимки» — порожні клітинки насправді не порожні, непідключені елементи "
      "невидимі. Починайте розв’язувати рівень навколо електростанції");
  Add(t, "classicPackage", "Класичний набір");
  Add(t, "hardPackage", "Набір «Без меж»");
  Add(t, "invisPackage", "Набір «Невидимки»");
  Add(t, "greedyPackage", "Набір «Жадібний»");
  Add(t, "kidsPackage", "Дитячий набір");
  Add(t, "adtext", "Спробуйте нашу нову головоломку!");
  Add(t, "adplaytext", "Грати");
  Add(t, "animEnabled", "Вимкнути анімацію");
  Add(t, "animDisabled", "Увімкнути анімацію");
  Add(t, "housesShop", "Будинки");
  Add(t, "themesShop", "Теми");
  Add(t, "policy", "Політика конфіденційності");
  Add(t, "ruleClassic", "Засвітіть кожен будинок");
  Add(t, "ruleNoBorders", "Краї поля з’єднані");
  Add(t, "ruleInvisible", "Без струму елементів не видно");
  Add(t, "ruleGreedy", "Кожному входу потрібен струм");
  Add(t, "ruleKids", "Маленькі поля для найменших");
}

// ---------------------------------------------------------------------------------------------
// English: every key any screen reads is here, so it is the fallback of every other language.

void FillEnglish(Table& t, int tipPrice, const std::string& storeLink, const CreditedNames& names) {
  Add(t, "tutStep1", "To complete the level you have to connect all homes to the power station");
  Add(t, "tutStep2", "Tap on the element to change its position. Connected elements become yellow");
  Add(t, "tutStep3",
      "If you have difficulties in the level, you can use a hint. Tap and hold on the element to "
      "set it in correct position for coins");
  Add(t, "tipAbout", "Open the element for " + std::to_string(tipPrice));
  Add(t, "tutTipAbout", "Open the element?");
  Add(t, "lvlComplete", "Level complete!");
  Add(t, "store", "Shop");
  Add(t, "hardAbout",
      "No borders Pack - the field edges are connected. You can transmit electricity through the "
      "field boundaries");
  Add(t, "invisAbout",
      "Invisible Pack - empty cells are not really empty, not connected elements are invisible. "
      "Begin to solve the level around the power station");
  Add(t, "greedyAbout",
      "Greedy Pack - a house with several ports lights up only when every one of its ports has "
      "power");
  Add(t, "rateHeader", "Do  you like the game? Rate it!");
  Add(t, "rateNotNow", "Not now");
  Add(t, "rateDo", "Rate");
  Add(t, "name", "Sparkhollow");
  Add(t, "version", "Sparkhollow 1.0");
  Add(t, "programmer", Credit("Programming:", names.Programming));
  Add(t, "art", Credit("Graphics:", names.Graphics));
  Add(t, "sound", Credit("Sound and Music:", names.SoundAndMusic));
  Add(t, "levels", Credit("Level desing:", names.LevelDesign));
  Add(t, "testing", Credit("Testing:", names.Testing));
  Add(t, "lvl", "Level: ");
  Add(t, "diff", "Difficulty: ");
  Add(t, "credits", "Credits");
  Add(t, "exit", "Press again to exit");
  Add(t, "copied", "Copied to the clipboard");
  Add(t, "loading", "Loading...");
  Add(t, "help1", "- To use a hint, tap and hold on the element to set it in correct position");
  Add(t, "help2",
      "- No borders Pack - the field edges are connected. You can transmit electricity through "
      "the field boundaries");
  Add(t, "help3",
      "- Invisible Pack - empty cells are not really empty, not connected elements are "
      "invisible. Begin to solve the level around the power station");
  // Without a page to link to, the message keeps only the praise and the tags.
  Add(t, "shareText",
      storeLink.empty()
          ? "I really enjoy playing puzzle \"Sparkhollow\".\n#sparkhollow#game#puzzle#android"
          : "I really enjoy playing puzzle \"Sparkhollow\". I highly recommend you download it "
            "on Google Play: " +
                storeLink + " \n#sparkhollow#game#puzzle#android");
  Add(t, "classicPackage", "Classic Pack");
  Add(t, "hardPackage", "No borders Pack");
  Add(t, "invisPackage", "Invisible Pack");
  Add(t, "greedyPackage", "Greedy Pack");
  Add(t, "kidsPackage", "Kids Pack");
  Add(t, "adtext", "Try our new puzzle game!");
  Add(t, "adplaytext", "Play now");
  Add(t, "animEnabled", "Disable animation");
  Add(t, "animDisabled", "Enable animation");
  Add(t, "housesShop", "Houses");
  Add(t, "themesShop", "Themes");
  Add(t, "policy", "Privacy policy");
  Add(t, "ruleClassic", "Light every house");
  Add(t, "ruleNoBorders", "The edges wrap around");
  Add(t, "ruleInvisible", "Unpowered pieces are hidden");
  Add(t, "ruleGreedy", "Houses need power on every port");
  Add(t, "ruleKids", "Small boards for the youngest");
}

// ---------------------------------------------------------------------------------------------
// Polish

void FillPolish(Table& t, int tipPrice) {
  Add(t, "tutStep1", "Aby ukończyć poziom, musisz podłączyć wszystkie domy do elektrowni");
  Add(t, "tutStep2",
      "Dotknij elementu, aby zmienić jego położenie. Podłączone elementy stają się żółte");
  Add(t, "tutStep3",
      "Jeśli masz trudności z poziomem, możesz skorzystać z podpowiedzi. Dotknij i przytrzymaj "
      "element, aby za monety ustawić go we właściwym położeniu");
  Add(t, "tipAbout", "Otworzyć element za " + std::to_string(tipPrice));
  Add(t, "tutTipAbout", "Otworzyć element?");
  Add(t, "lvlComplete", "Poziom zakończony!");
  Add(t, "store", "Sklep");
  Add(t, "hardAbout",
      "Pakiet Bez granic – krawędzie pola są połączone. Prąd można przesyłać przez granice "
      "pola");
  Add(t, "invisAbout",
      "Pakiet Niewidzialny – puste pola nie są tak naprawdę puste, niepodłączone elementy są "
      "niewidoczne. Zacznij rozwiązywać poziom wokół elektrowni");
  Add(t, "greedyAbout",
      "Pakiet Chciwy – dom z kilkoma wejściami zapala się dopiero wtedy, gdy prąd dociera do "
      "każdego z nich");
  Add(t, "rateHeader", "Podoba ci się gra? Oceń ją!");
  Add(t, "rateNotNow", "Nie teraz");
  Add(t, "rateDo", "Ocenić");
  Add(t, "lvl", "Poziom: ");
  Add(t, "diff", "Trudność: ");
  Add(t, "credits", "Autorzy");
  Add(t, "exit", "Naciśnij ponownie, aby wyjść");
  Add(t, "copied", "Skopiowano do schowka");
  Add(t, "loading", "Załadunek...");
  Add(t, "help1",
      "- Aby skorzystać z podpowiedzi, dotknij i przytrzymaj element, a ustawi się we właściwym "
      "położeniu");
  Add(t, "help2",
      "- Pakiet Bez granic – krawędzie pola są połączone. Prąd można przesyłać przez granice "
      "pola");
  Add(t, "help3",
      "- Pakiet Niewidzialny – puste pola nie są tak naprawdę puste, niepodłączone elementy są "
      "niewidoczne. Zacznij rozwiązywać poziom wokół elektrowni");
  Add(t, "classicPackage", "Pakiet Klasyczny");
  Add(t, "hardPackage", "Pakiet Bez granic");
  Add(t, "invisPackage", "Pakiet Niewidzialny");
  Add(t, "greedyPackage", "Pakiet Chciwy");
  Add(t, "kidsPackage", "Pakiet dla dzieci");
  Add(t, "adtext", "Wypróbuj naszą nową grę logiczną!");
  Add(t, "adplaytext", "Zagraj teraz");
  Add(t, "animEnabled", "Wyłączyć animację");
  Add(t, "animDisabled", "Włączyć animację");
  Add(t, "housesShop", "Domy");
  Add(t, "themesShop", "Motywy");
  Add(t, "policy", "Privacy policy");
  Add(t, "ruleClassic", "Oświetl każdy dom");
  Add(t, "ruleNoBorders", "Krawędzie pola są połączone");
  Add(t, "ruleInvisible", "Elementy bez prądu są ukryte");
  Add(t, "ruleGreedy", "Każde wejście potrzebuje prądu");
  Add(t, "ruleKids", "Małe plansze dla najmłodszych");
}

// ---------------------------------------------------------------------------------------------
// Spanish: the only other language with its own title, version line and credits.

void FillSpanish(Table& t, int tipPrice, const CreditedNames& names) {
  Add(t, "tutStep1",
      "Para completar el nivel tienes que conectar todas las casas a la central eléctrica");
  Add(t, "tutStep2",
      "Toca un elemento para cambiar su posición. Los elementos conectados se vuelven amarillos");
  Add(t, "tutStep3",
      "Si el nivel se te resiste, puedes usar una pista. Mantén pulsado el elemento para "
      "colocarlo en la posición correcta a cambio de monedas");
  Add(t, "tipAbout", "Abrir el elemento por " + std::to_string(tipPrice));
  Add(t, "tutTipAbout", "¿Abrir el elemento?");
  Add(t, "lvlComplete", "El nivel se pasa!");
  Add(t, "store", "La tienda");
  Add(t, "hardAbout",
      "Paquete Sin bordes: los bordes del campo están conectados. Puedes transmitir la "
      "electricidad a través de los límites del campo");
  Add(t, "invisAbout",
      "Paquete Invisible: las casillas vacías no están realmente vacías, los elementos no "
      "conectados son invisibles. Empieza a resolver el nivel alrededor de la central eléctrica");
  Add(t, "greedyAbout",
      "Paquete Codicioso: una casa con varias entradas solo se enciende cuando todas sus entradas "
      "reciben corriente");
  Add(t, "rateHeader", "¿Te gusta el juego? ¡Valóralo!");
  Add(t, "rateNotNow", "Ahora no");
  Add(t, "rateDo", "Evaluar");
  Add(t, "name", "Luzvilla");
  Add(t, "version", "Luzvilla " + std::string(Localizations::version));
  Add(t, "programmer", Credit("La programacion:", names.Programming));
  Add(t, "art", Credit("Los graficos:", names.Graphics));
  Add(t, "sound", Credit("El sonido y la musica:", names.SoundAndMusic));
  Add(t, "levels", Credit("Diseño de niveles:", names.LevelDesign));
  Add(t, "testing", Credit("La prueba:", names.Testing));
  Add(t, "lvl", "El nivel: ");
  Add(t, "diff", "La complejidad: ");
  Add(t, "credits", "Los autores");
  Add(t, "exit", "Presione nuevamente para salir");
  Add(t, "copied", "Copiado al portapapeles");
  Add(t, "loading", "Cargando...");
  Add(t, "help1",
      "- Para usar una pista, mantén pulsado el elemento y se colocará en la posición correcta");
  Add(t, "help2",
      "- Paquete Sin bordes: los bordes del campo están conectados. Puedes transmitir la "
      "electricidad a través de los límites del campo");
  Add(t, "help3",
      "- Paquete Invisible: las casillas vacías no están realmente vacías, los elementos no "
      "conectados son invisibles. Empieza a resolver el nivel alrededor de la central eléctrica");
  Add(t, "classicPackage", "Paquete Clásico");
  Add(t, "hardPackage", "Paquete Sin bordes");
  Add(t, "invisPackage", "Paquete Invisible");
  Add(t, "greedyPackage", "Paquete Codicioso");
  Add(t, "kidsPackage", "Paquete Infantil");
  Add(t, "adtext", "¡Prueba nuestro nuevo juego de puzles!");
  Add(t, "adplaytext", "Jugar ahora");
  Add(t, "animEnabled", "Desactivar la animación");
  Add(t, "animDisabled", "Habilitar la animación");
  Add(t, "housesShop", "Casas");
  Add(t, "themesShop", "Temas");
  Add(t, "policy", "Privacy policy");
  Add(t, "ruleClassic", "Ilumina todas las casas");
  Add(t, "ruleNoBorders", "Los bordes se unen entre sí");
  Add(t, "ruleInvisible", "Sin corriente, las piezas no se ven");
  Add(t, "ruleGreedy", "Cada entrada necesita corriente");
  Add(t, "ruleKids", "Tableros pequeños para los niños");
}

// ---------------------------------------------------------------------------------------------
// Portuguese, also chosen for Brazilian

void FillPortuguese(Table& t, int tipPrice) {
  Add(t, "tutStep1",
      "Para completar o nível, você precisa conectar todas as casas à usina elétrica");
  Add(t, "tutStep2", "Toque no item para mudar sua posição. Os itens conectados ficam amarelos");
  Add(t, "tutStep3",
      "Se tiver dificuldades no nível, você pode usar uma dica. Toque e segure o item para "
      "colocá-lo na posição correta em troca de moedas");
  Add(t, "tipAbout", "Abrir um item por " + std::to_string(tipPrice));
  Add(t, "tutTipAbout", "Abrir um item?");
  Add(t, "lvlComplete", "O nivel e passado!");
  Add(t, "store", "Loja");
  Add(t, "hardAbout",
      "Pacote Sem bordas: as bordas do campo estão conectadas. Você pode transmitir "
      "eletricidade através dos limites do campo");
  Add(t, "invisAbout",
      "Pacote Invisível: as células vazias não estão realmente vazias, os itens não conectados "
      "são invisíveis. Comece a resolver o nível em volta da usina elétrica");
  Add(t, "greedyAbout",
      "Pacote Ganancioso: uma casa com várias entradas só acende quando todas as suas entradas "
      "recebem energia");
  Add(t, "rateHeader", "Você gosta do jogo? Avalie!");
  Add(t, "rateNotNow", "Nao agora");
  Add(t, "rateDo", "Avalie");
  Add(t, "lvl", "Nivel: ");
  Add(t, "diff", "Complexidade: ");
  Add(t, "credits", "Os autores");
  Add(t, "exit", "Pressione novamente para sair");
  Add(t, "copied", "Copiado para a área de transferência");
  Add(t, "loading", "Carregando...");
  Add(t, "help1", "- Para usar uma dica, toque e segure o item para colocá-lo na posição correta");
  Add(t, "help2",
      "- Pacote Sem bordas: as bordas do campo estão conectadas. Você pode transmitir "
      "eletricidade através dos limites do campo");
  Add(t, "help3",
      "- Pacote Invisível: as células vazias não estão realmente vazias, os itens não conectados "
      "são invisíveis. Comece a resolver o nível em volta da usina elétrica");
  Add(t, "classicPackage", "Pacote Clássico");
  Add(t, "hardPackage", "Pacote Sem bordas");
  Add(t, "invisPackage", "Pacote Invisível");
  Add(t, "greedyPackage", "Pacote Ganancioso");
  Add(t, "kidsPackage", "Pacote Infantil");
  Add(t, "adtext", "Experimente nosso novo jogo de quebra-cabeça!");
  Add(t, "adplaytext", "Jogar agora");
  Add(t, "animEnabled", "Desligue animação");
  Add(t, "animDisabled", "Ativar animação");
  Add(t, "housesShop", "Casas");
  Add(t, "themesShop", "Temas");
  Add(t, "policy", "Privacy policy");
  Add(t, "ruleClassic", "Ilumine todas as casas");
  Add(t, "ruleNoBorders", "As bordas se conectam");
  Add(t, "ruleInvisible", "Peças sem energia ficam ocultas");
  Add(t, "ruleGreedy", "Cada entrada precisa de energia");
  Add(t, "ruleKids", "Tabuleiros pequenos para crianças");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lookup and language choice

std::string Localizations::ReadOnlyDictionary::Item(std::string_view key) const {
  if (Stringspriv) {
    if (auto found = Stringspriv->find(key); found != Stringspriv->end()) return found->second;
  }
  if (!StringsEN) {
    throw std::logic_error("text \"" + std::string(key) +
                           "\" asked for before any language was chosen");
  }
  if (auto found = StringsEN->find(key); found != StringsEN->end()) return found->second;
  throw std::out_of_range("no text for key \"" + std::string(key) + "\"");
}

Localizations::Localizations(std::string_view systemLanguage, platform::Log& log, int tipPrice,
                             std::string storeLink, CreditedNames creditedNames)
    : tipPrice_(tipPrice),
      storeLink_(std::move(storeLink)),
      creditedNames_(std::move(creditedNames)) {
  log.Debug(systemLanguage);
  SetStrings();
  if (systemLanguage == "Ukrainian") {
    Stringspriv = StringsUA;
  } else if (systemLanguage == "Russian") {
    Stringspriv = StringsRU;
  } else if (systemLanguage == "Polish") {
    Stringspriv = StringsPL;
  } else if (systemLanguage == "Spanish") {
    Stringspriv = StringsES;
  } else if (systemLanguage == "Portuguese" || systemLanguage == "Brazilian") {
    Stringspriv = StringsPT;
  } else {
    Stringspriv = StringsEN;
  }
}

void Localizations::Add(Table& table, std::string key, std::string text) {
  auto [entry, added] = table.try_emplace(std::move(key), std::move(text));
  if (!added) throw std::logic_error("text key \"" + entry->first + "\" added twice");
}

void Localizations::SetStrings() {
  auto ru = std::make_shared<Table>();
  StringsRU = ru;
  FillRussian(*ru, tipPrice_);

  auto ua = std::make_shared<Table>();
  StringsUA = ua;
  FillUkrainian(*ua, tipPrice_);

  auto en = std::make_shared<Table>();
  StringsEN = en;
  FillEnglish(*en, tipPrice_, storeLink_, creditedNames_);

  auto pl = std::make_shared<Table>();
  StringsPL = pl;
  FillPolish(*pl, tipPrice_);

  auto es = std::make_shared<Table>();
  StringsES = es;
  FillSpanish(*es, tipPrice_, creditedNames_);

  auto pt = std::make_shared<Table>();
  StringsPT = pt;
  FillPortuguese(*pt, tipPrice_);
}

std::vector<std::pair<std::string_view, const Localizations::Table*>> Localizations::AllTables()
    const {
  return {{"Russian", StringsRU.get()}, {"Ukrainian", StringsUA.get()},
          {"English", StringsEN.get()}, {"Polish", StringsPL.get()},
          {"Spanish", StringsES.get()}, {"Portuguese", StringsPT.get()}};
}

void Localizations::ResetStatics() {
  Stringspriv.reset();
  StringsEN.reset();
}

std::string LocalizedTexts::Text(std::string_view key) const {
  try {
    return Localizations::Strings.Item(key);
  } catch (const std::exception& error) {
    log_.Warning(error.what());
    return std::string(key);
  }
}

}  // namespace sparkhollow::services

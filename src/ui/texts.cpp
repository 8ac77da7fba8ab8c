// The German and the English screen texts (code page 437), and the Russian
// ones (code page 866, written here in UTF-8).
#include "ui/texts.h"

#include <deque>
#include <string>
#include <vector>

namespace tavimor {
namespace {

// Columns and rows count from 1 on an 80-column screen, and each entry carries its own start
// column, so the gaps are worked out by hand from the text lengths. "EINF" fills columns 12 to 15,
// which puts the slash at 16 and the plus at 17. "Area abbestellen" fills 41 to 56, leaving two
// blanks before F10 at 59. A longer text needs the entries after it checked, because nothing here
// stores a width or clips.
constexpr PlacedText kGermanKeyBar[] = {
    {2, 25, "F1", true},    {5, 25, "Hilfe", false},
    {12, 25, "EINF", true}, {16, 25, "/", false},
    {17, 25, "+", true},    {19, 25, "Area bestellen", false},
    {35, 25, "DEL", true},  {38, 25, "/", false},
    {39, 25, "-", true},    {41, 25, "Area abbestellen", false},
    {59, 25, "F10", true},  {63, 25, "Confirm", false},
    {72, 25, "ESC", true},  {76, 25, "Quit", false},
};

// "INS" is one cell shorter than "EINF", so the slash, the plus and the order text each start one
// column further left than in the German bar. From DEL onward the columns are the same.
constexpr PlacedText kEnglishKeyBar[] = {
    {2, 25, "F1", true},   {5, 25, "Help", false},
    {12, 25, "INS", true}, {15, 25, "/", false},
    {16, 25, "+", true},   {18, 25, "Order area", false},
    {35, 25, "DEL", true}, {38, 25, "/", false},
    {39, 25, "-", true},   {41, 25, "Cancel area", false},
    {59, 25, "F10", true}, {63, 25, "Confirm", false},
    {72, 25, "ESC", true}, {76, 25, "Quit", false},
};

// 0x84 is a-umlaut, 0x81 u-umlaut, 0x8E A-umlaut.
constexpr PlacedText kGermanHelp[] = {
    {9, 8, "Einf/+", true},
    {18, 8, "Markierte Area anbestellen", false},
    {50, 8, "Strg+A", true},
    {62, 8,
     "N\x84"
     "chste AKA",
     false},
    {9, 10, "Entf/-", true},
    {18, 10, "Markierte Area abbestellen", false},
    {50, 10, "S", true},
    {57, 10, "Nach Area suchen", false},
    {9, 12, "Space", true},
    {18, 12,
     "Aktion r\x81"
     "ckg\x84"
     "ngig machen",
     false},
    {50, 12, "F10", true},
    {56, 12, "NetMail erstellen", false},
    {9, 14, "F", true},
    {18, 14, "In FileScan Modus wechseln", false},
    {50, 14, "ESC", true},
    {56, 14, "Tavimor verlassen", false},
    {9, 16, "A", true},
    {18, 16,
     "Zur\x81"
     "ck zum AreaFix Modus",
     false},
    {50, 16, "R", true},
    {56, 16, "Robot-Antworten", false},
    {9, 18, "P", true},
    {18, 18, "Vorschau der Anforderung", false},
    {50, 18, "Strg+Z", true},
    {57, 18, "Unterbrechen", false},
    {24, 19, "--- Weiter mit beliebiger Taste ---", false},
};

// Each row holds two pairs of key and explanation, starting at columns 9, 18, 47 and 54. The
// longest text on the left, "Switch to FileScan mode", is 23 cells and ends at column 40, clear of
// the keys at 47. The closing line is 30 cells wide and starts at 25, so it ends at 54.
constexpr PlacedText kEnglishHelp[] = {
    {9, 8, "Ins/+", true},
    {18, 8, "Order the marked area", false},
    {47, 8, "Ctrl+A", true},
    {54, 8, "Next AKA", false},
    {9, 10, "Del/-", true},
    {18, 10, "Cancel the marked area", false},
    {47, 10, "S", true},
    {54, 10, "Search for an area", false},
    {9, 12, "Space", true},
    {18, 12, "Undo the last mark", false},
    {47, 12, "F10", true},
    {54, 12, "Create the netmail", false},
    {9, 14, "F", true},
    {18, 14, "Switch to FileScan mode", false},
    {47, 14, "ESC", true},
    {54, 14, "Leave Tavimor", false},
    {9, 16, "A", true},
    {18, 16, "Back to AreaFix mode", false},
    {47, 16, "R", true},
    {54, 16, "Robot replies", false},
    {9, 18, "P", true},
    {18, 18, "Preview the request", false},
    {47, 18, "Ctrl+Z", true},
    {54, 18, "Suspend", false},
    {25, 19, "--- Press any key to go on ---", false},
};

// The values are matched to ScreenTexts by position alone. Most neighbours are plain strings, so
// two swapped lines would still compile and show the wrong message. Some literals are split after
// a hex escape because the escape takes in every hex digit that follows: "zur\x81ck" in one piece
// would read the c as part of the number. The zeros mean no second pair of answer keys, and the
// empty braces mean no layout letters. The search prompt has 23 cells from column 8 and ends at
// 30, just short of the field at 32.
constexpr ScreenTexts kGerman = {
    CodePage::Cp437,
    kGermanKeyBar,
    "AKA : ",
    "Dest. : ",
    "NetMail erstellen J/N",
    "\x8E"
    "nderungen verwerfen J/N",
    "Netmail erstellen J/N/ESC",
    U'J',
    U'N',
    0,
    0,
    "Zu suchender Areaname :",
    "nicht gefunden",
    kGermanHelp,
    {},
    "Schon definiert: ",
    "Nicht eingetragen: ",
    {"Zeichen", "Pfad", "Uplink fehlt", "AKA fehlt"},
    "Tosser l\x84uft (%s), nichts ge\x84ndert",
    "Andere Anforderung l\x84uft, nichts ge\x84ndert",
    "%s wurde ge\x84ndert und neu eingelesen",
    "Sperrdatei %s nicht anlegbar, nichts ge\x84ndert",
    "Nichts zu senden: keine Area markiert",
    "%s fehlt oder ist nicht lesbar",
    "Geschrieben: %s mit %d Zeilen; Tosser: %d eingetragen, %d ausgetragen",
    "Warte auf den Tosser (%s): noch %d s, ESC bricht ab",
    "Warte auf andere Anforderung (%s): noch %d s, ESC bricht ab",
    "Antworten des Robots: %d",
    "Antworten des Robots",
    "Enter: Antwort w\x84hlen   T: lesen   ESC: zur\x81"
    "ck",
    {"Arealiste", "Verbundene Areas", "Nicht verbundene Areas", "Ergebnis einer Anfrage",
     "Anfrage abgelehnt"},
    "Als Arealiste \x81"
    "bernehmen J/N",
    "Keine Arealiste f\x81r diesen Modus",
    "Ergebnis der Anfrage",
    "Enter/ESC: weiter",
    {"Erledigt",
     "Keine \x8E"
     "nderung",
     "Abgelehnt", "Fehlgeschlagen", "Weitergeleitet", "Unbekannt"},
    "(keine Antwort)",
    "Keine passende Anfrage im Protokoll",
    "Abgelehnte Areas austragen J/N",
    "Nicht beantwortet",
    "Verbundene Areas in der Arealiste markieren J/N",
    "Als verbunden markiert: %d, nicht mehr: %d",
    "; nicht in Liste (%d): ",
    "%s fehlt, nichts markiert",
    "CrashMail II f\x81hrt keine File-Areas: Konfiguration unver\x84ndert",
    "Vorschau der Anforderung",
    "Netmail %s an %s (%s):",
    "Tosser %s:",
    "Dateien, die sich \x84ndern:",
};

// Placeholders must keep the number, type and order they have in the German table, since the same
// arguments fill whichever language is chosen; requestWritten, for one, takes a %s and then three
// %d. The length of searchNotFound decides when the search can show it: with its leading blank it
// needs 10 cells up to column 76, so it appears after a text of up to 35 cells, against 30 for the
// longer German words.
constexpr ScreenTexts kEnglish = {
    CodePage::Cp437,
    kEnglishKeyBar,
    "AKA : ",
    "Dest. : ",
    "Create netmail Y/N",
    "Discard changes Y/N",
    "Create netmail Y/N/ESC",
    U'Y',
    U'N',
    0,
    0,
    "Area name to find :",
    "not found",
    kEnglishHelp,
    {},
    "Already defined: ",
    "Not entered: ",
    {"characters", "path", "no uplink", "no AKA"},
    "Tosser running (%s), nothing changed",
    "Another request is running, nothing changed",
    "%s changed on disk, read anew",
    "Cannot make the lock file %s, nothing changed",
    "Nothing to send: no area marked",
    "%s is missing or cannot be read",
    "Written: %s with %d lines; tosser: %d defined, %d taken out",
    "Waiting for the tosser (%s): %d s more, ESC stops",
    "Waiting for another request (%s): %d s more, ESC stops",
    "Robot replies: %d",
    "Robot replies",
    "Enter: choose a reply   T: read it   ESC: back",
    {"Area list", "Linked areas", "Unlinked areas", "Outcome of a request", "Request refused"},
    "Take as area list Y/N",
    "No area list for this mode",
    "Outcome of the request",
    "Enter/ESC: go on",
    {"Done", "No change", "Refused", "Failed", "Forwarded", "Unknown"},
    "(no answer)",
    "No matching request on record",
    "Take refused areas out Y/N",
    "Not answered",
    "Mark the linked areas in the area list Y/N",
    "Marked as linked: %d, no longer: %d",
    "; not in the list (%d): ",
    "%s is missing, nothing marked",
    "CrashMail II carries no file areas: its configuration left unchanged",
    "Preview of the request",
    "Netmail %s to %s (%s):",
    "Tosser %s:",
    "Files that change:",
};

// The Russian key bar and help: the layout of the English ones; a command
// letter's key names its Russian letter too.
constexpr PlacedText kRussianKeyBar[] = {
    {2, 25, "F1", true},           {5, 25, "Помощь", false}, {12, 25, "INS", true},
    {15, 25, "/", false},          {16, 25, "+", true},      {18, 25, "Подписаться", false},
    {35, 25, "DEL", true},         {38, 25, "/", false},     {39, 25, "-", true},
    {41, 25, "Отписаться", false}, {59, 25, "F10", true},    {63, 25, "Запрос", false},
    {71, 25, "ESC", true},         {75, 25, "Выход", false},
};

// These strings are UTF-8 and serve only as input to placed(), so columns must be planned by
// characters and not by bytes: the text for Ctrl+A is 22 bytes here but 13 columns once converted.
// The Cyrillic half of a key such as "S/Ы" has to agree with its pair in kRussianLetters, or the
// help would name a key that does something else.
constexpr PlacedText kRussianHelp[] = {
    {9, 8, "Ins/+", true},
    {18, 8, "Подписаться на эху", false},
    {47, 8, "Ctrl+A", true},
    {54, 8, "Следующий AKA", false},
    {9, 10, "Del/-", true},
    {18, 10, "Отписаться от эхи", false},
    {47, 10, "S/Ы", true},
    {54, 10, "Поиск эхи", false},
    {9, 12, "Space", true},
    {18, 12, "Отменить последнюю метку", false},
    {47, 12, "F10", true},
    {54, 12, "Создать нетмейл", false},
    {9, 14, "F/А", true},
    {18, 14, "Режим FileScan", false},
    {47, 14, "ESC", true},
    {54, 14, "Выйти из Tavimor", false},
    {9, 16, "A/Ф", true},
    {18, 16, "Назад в режим AreaFix", false},
    {47, 16, "R/К", true},
    {54, 16, "Ответы робота", false},
    {9, 18, "P/З", true},
    {18, 18, "Просмотр запроса", false},
    {47, 18, "Ctrl+Z", true},
    {54, 18, "Приостановить", false},
    {26, 19, "--- Нажмите любую клавишу ---", false},
};

// The keys of the Latin command letters in the Russian layout (ЙЦУКЕН).
constexpr LayoutLetter kRussianLetters[] = {
    {U'\u0430', 'f'}, {U'\u0410', 'f'},  // а А: F
    {U'\u0444', 'a'}, {U'\u0424', 'a'},  // ф Ф: A
    {U'\u044B', 's'}, {U'\u042B', 's'},  // ы Ы: S
    {U'\u043A', 'r'}, {U'\u041A', 'r'},  // к К: R
    {U'\u0437', 'p'}, {U'\u0417', 'p'},  // з З: P
    {U'\u0435', 't'}, {U'\u0415', 't'},  // е Е: T
};

// The Russian texts in code page 866, made once from the UTF-8 above.
struct RussianTexts {
  // A deque, because push_back leaves the existing elements where they are and the pointers handed
  // out by t() stay valid. A growing vector would move its strings, and a short one kept inside
  // the string object would leave its pointer dangling. It must stay declared before keyBar and
  // help, whose initializers already call t().
  std::deque<std::string> held;  // the texts in code page 866
  // These own the converted entries that the spans in texts look at, so they must not grow or be
  // reassigned once the constructor has run.
  std::vector<PlacedText> keyBar, help;
  // Owns none of its text: the pointers lead into held and the spans into keyBar and help. A copy
  // of it is usable only while this object lives, and copying the whole struct would leave the
  // copy pointing into the original.
  ScreenTexts texts;

  // Converts one text by way of Unicode and returns a pointer that lasts as long as this object.
  // Code page 866 gives each Cyrillic letter one byte, so "Помощь" shrinks from 12 bytes to 6 and
  // its byte count equals its columns. ASCII is unchanged, which keeps %s and %d intact. Every
  // call stores a new string, even for a text already held.
  const char* t(const char* utf8) {
    held.push_back(encodeText(decodeText(utf8, CodePage::Utf8), CodePage::Cp866));
    return held.back().c_str();
  }
  // Keeps position and key flag and replaces only the text. The result may reallocate while it
  // grows, because its entries point into held and not into the vector itself.
  std::vector<PlacedText> placed(std::span<const PlacedText> utf8) {
    std::vector<PlacedText> out;
    for (const PlacedText& p : utf8) out.push_back({p.column, p.row, t(p.text), p.isKey});
    return out;
  }

  // Members are built in declaration order, so held is ready for both placed() calls, and the two
  // vectors are complete before the body takes spans of them. The values follow the order of
  // ScreenTexts, as in the other tables. The answer keys are Unicode characters and bypass t():
  // the Cyrillic Н is U+041D, a different character from the Latin N, so Y and N are given as
  // second answers for a user typing in the Latin layout.
  RussianTexts() : keyBar(placed(kRussianKeyBar)), help(placed(kRussianHelp)) {
    texts = ScreenTexts{
        CodePage::Cp866,
        keyBar,
        t("AKA : "),
        t("Аплинк : "),
        t("Создать нетмейл Д/Н"),
        t("Отбросить изменения Д/Н"),
        t("Создать нетмейл Д/Н/ESC"),
        U'\u0414',  // Д
        U'\u041D',  // Н
        U'Y',
        U'N',
        t("Имя эхи для поиска :"),
        t("не найдено"),
        help,
        kRussianLetters,
        t("Уже определены: "),
        t("Не внесены: "),
        {t("символы"), t("путь"), t("нет аплинка"), t("нет AKA")},
        t("Тоссер работает (%s), ничего не изменено"),
        t("Выполняется другой запрос, ничего не изменено"),
        t("%s изменён на диске и перечитан"),
        t("Файл блокировки %s не создан, ничего не изменено"),
        t("Нечего отправлять: ни одна эха не отмечена"),
        t("%s отсутствует или не читается"),
        t("Записан %s, строк: %d; тоссер: внесено %d, удалено %d"),
        t("Ожидание тоссера (%s): ещё %d с, ESC прерывает"),
        t("Ожидание другого запроса (%s): ещё %d с, ESC прерывает"),
        t("Ответов робота: %d"),
        t("Ответы робота"),
        t("Enter: выбрать ответ   T/Е: прочитать   ESC: назад"),
        {t("Список эх"), t("Подключённые эхи"), t("Неподключённые эхи"), t("Итог запроса"),
         t("Запрос отклонён")},
        t("Принять как список эх Д/Н"),
        t("Нет списка эх для этого режима"),
        t("Итог запроса"),
        t("Enter/ESC: дальше"),
        {t("Выполнено"), t("Без изменений"), t("Отклонено"), t("Ошибка"), t("Переслано"),
         t("Неизвестно")},
        t("(нет ответа)"),
        t("В протоколе нет подходящего запроса"),
        t("Отписаться от отклонённых эх Д/Н"),
        t("Без ответа"),
        t("Отметить подключённые эхи в списке Д/Н"),
        t("Отмечено подключёнными: %d, снято: %d"),
        t("; нет в списке (%d): "),
        t("%s отсутствует, ничего не отмечено"),
        t("CrashMail II не ведёт файловые эхи: конфигурация не изменена"),
        t("Просмотр запроса"),
        t("Нетмейл %s для %s (%s):"),
        t("Тоссер %s:"),
        t("Изменяемые файлы:"),
    };
  }
};

// The local static is built on the first call and kept until the program ends, so the conversion
// runs once, and only if Russian is asked for. Returning a reference avoids a copy and stays valid
// between calls.
const ScreenTexts& russianTexts() {
  static const RussianTexts russian;
  return russian.texts;
}

}  // namespace

// The comparison is exact and case-sensitive: "en" or "ru" gets the German table, as does an empty
// setting. All three tables have static storage, so a caller may keep the reference, but it does
// not follow a later change of the language.
const ScreenTexts& screenTexts(std::string_view language) {
  if (language == "RU") return russianTexts();
  return language == "EN" ? kEnglish : kGerman;
}

// Lets a caller tell a real choice of German from a value that screenTexts() would silently turn
// into German: "DE" is true and "en" is false, though both yield the same table. A new language
// has to be added in both functions.
bool knownLanguage(std::string_view language) {
  return language.empty() || language == "DE" || language == "EN" || language == "RU";
}

}  // namespace tavimor

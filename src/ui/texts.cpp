// The German and the English screen texts (code page 437), and the Russian
// ones (code page 866, written here in UTF-8).
#include "ui/texts.h"

#include <deque>
#include <string>

namespace tavimor {
namespace {

// 0x84 is a-umlaut, 0x81 u-umlaut, 0x8E A-umlaut. Three texts of the German
// help's right half stand where they always stood, past its text column.
constexpr ScreenTexts kGerman = {
    .page = CodePage::Cp437,
    .keys =
        {
            .help = {.bar = {"F1", "Hilfe"}},
            .order = {.line = {"Einf/+", "Markierte Area anbestellen"},
                      .bar = {"EINF/+", "Area bestellen"}},
            .cancel = {.line = {"Entf/-", "Markierte Area abbestellen"},
                       .bar = {"DEL/-", "Area abbestellen"}},
            .undo = {.line = {"Space", "Markierung wie eingelesen"}},
            .fileScan = {.line = {"F", "In FileScan Modus wechseln"}},
            .areaFix = {.line = {"A",
                                 "Zur\x81"
                                 "ck zum AreaFix Modus"}},
            .preview = {.line = {"P", "Vorschau der Anforderung"}},
            .nextAka = {.line = {"Strg+A",
                                 "N\x84"
                                 "chste AKA",
                                 6}},
            .search = {.line = {"S", "Nach Area suchen", 1}},
            .netmail = {.line = {"F10", "NetMail erstellen"}, .bar = {"F10", "Confirm"}},
            .quit = {.line = {"ESC", "Tavimor verlassen"}, .bar = {"ESC", "Quit"}},
            .replies = {.line = {"R", "Robot-Antworten"}},
            .traffic = {.line = {"T", "Verkehr der Areas"}},
            .suspend = {.line = {"Strg+Z", "Unterbrechen", 1}},
        },
    .helpColumns = {.rightKeys = 50, .rightTexts = 56, .footer = 24},
    .helpFooter = "--- Weiter mit beliebiger Taste ---",
    .akaLabel = "AKA : ",
    .destLabel = "Dest. : ",
    .confirmNetmail = "NetMail erstellen J/N",
    .confirmDiscard =
        "\x8E"
        "nderungen verwerfen J/N",
    .confirmAkaSwitch = "Netmail erstellen J/N/ESC",
    .yes = U'J',
    .no = U'N',
    .searchPrompt = "Zu suchender Areaname :",
    .searchNotFound = "nicht gefunden",
    .alreadyDefined = "Schon definiert: ",
    .notEntered = "Nicht eingetragen: ",
    .skipReasons = {"Zeichen", "Pfad", "Uplink fehlt", "AKA fehlt"},
    .tosserBusy = "Tosser l\x84uft (%s), nichts ge\x84ndert",
    .anotherRequest = "Andere Anforderung l\x84uft, nichts ge\x84ndert",
    .listChanged = "%s wurde ge\x84ndert und neu eingelesen",
    .noRequestLock = "Sperrdatei %s nicht anlegbar, nichts ge\x84ndert",
    .nothingToSend = "Nichts zu senden: keine Area markiert",
    .listUnreadable = "%s fehlt oder ist nicht lesbar",
    .requestWrittenOne = "Geschrieben: %s mit %d Zeile; Tosser: %d eingetragen, %d ausgetragen",
    .requestWritten = "Geschrieben: %s mit %d Zeilen; Tosser: %d eingetragen, %d ausgetragen",
    .waitingForTosser = "Warte auf den Tosser (%s): noch %d s, ESC bricht ab",
    .waitingForRequest = "Warte auf andere Anforderung (%s): noch %d s, ESC bricht ab",
    .repliesWaiting = "Antworten des Robots: %d",
    .repliesTooLarge =
        "\x81"
        "ber 1 MB, nicht gelesen: %s",
    .repliesTitle = "Antworten des Robots",
    .repliesHint =
        "Enter: Antwort w\x84hlen   T: lesen   ESC: zur\x81"
        "ck",
    .replyKinds = {"Arealiste", "Verbundene Areas", "Nicht verbundene Areas",
                   "Ergebnis einer Anfrage", "Anfrage abgelehnt"},
    .takeListQuestion =
        "Als Arealiste \x81"
        "bernehmen J/N",
    .noListFile = "Keine Arealiste f\x81r diesen Modus",
    .outcomeTitle = "Ergebnis der Anfrage",
    .outcomeHint = "Enter/ESC: weiter",
    .outcomeGroups = {"Erledigt",
                      "Keine \x8E"
                      "nderung",
                      "Abgelehnt", "Fehlgeschlagen", "Weitergeleitet", "Unbekannt"},
    .noAnswer = "(keine Antwort)",
    .noRequestOnRecord = "Keine passende Anfrage im Protokoll",
    .withdrawQuestion = "Abgelehnte Areas austragen J/N",
    .notAnswered = "Nicht beantwortet",
    .markLinkedQuestion = "Verbundene Areas in der Arealiste markieren J/N",
    .linkedMarked = "Als verbunden markiert: %d, nicht mehr: %d",
    .notInList = "; nicht in Liste (%d): ",
    .listMissing = "%s fehlt, nichts markiert",
    .partialReply = " (unvollst\x84ndig)",
    .partsMissingQuestion = "Teile fehlen (%s): nur empfangen markieren J/N",
    .foreignReplyQuestion = "Auf keine Anfrage von uns, von %s: ansehen J/N",
    .crashmailJamNetmail =
        "CrashMail II 1.7 liest JAM-Netmail falsch: NETMAIL besser als *.MSG-Ordner",
    .noFileAreas = "CrashMail II f\x81hrt keine File-Areas: Konfiguration unver\x84ndert",
    .previewTitle = "Vorschau der Anforderung",
    .previewNetmail = "Netmail %s an %s (%s):",
    .previewTosser = "Tosser %s:",
    .previewFiles = "Dateien, die sich \x84ndern:",
    .stoppedFinished = "Unterbrochene Anforderung zu Ende gef\x81hrt: %s",
    .stoppedUndone =
        "Unterbrochene Anforderung zur\x81"
        "ckgenommen: %s",
    .areaFixMode = "AreaFix Mode",
    .fileScanMode = "FileScan Mode",
    .tooSmall =
        "Das Terminal ist zu klein: Tavimor braucht 80 Spalten und 25 Zeilen, dieses hat "
        "%s. Bitte vergr\x94\xE1"
        "ern oder mit ESC oder q verlassen.",
    .traffic =
        {
            .messages = {"%s Nachr.", "%s Nachr."},
            .files = {"%s Datei", "%s Dateien"},
            .last = ", zuletzt %s",
            .thousands = '.',
            .empty = "leer",
            .passthrough = "Passthrough",
            .notDefined = "nicht definiert",
            .unread = "Basistyp nicht gelesen",
            .problems = {"keine Basis", "keine Datei", "nicht lesbar",
                         "Basis besch\x84"
                         "digt",
                         "zu viele Dateien", "%s ist keine Nachricht"},
            .waiting = "nichts seit Bestellung %s",
            .legendSample = "Area",
            .legend = "%d Tage still, oder %d Tage nach Bestellung leer",
        },
};

// A new text has to fit the columns the drawing code gives it. The search prompt starts at column
// 8 and the field at 32, which leaves 24 cells; this prompt takes 19. drawModeLabel clears 15
// cells before it writes a mode label, so the tail of a longer one would stay after a switch;
// "FileScan Mode" takes 13. showNotFound puts a blank before searchNotFound, 10 cells here, and
// adds them only while they end by column 76: a searched text of 35 cells still gets them (32 + 35
// + 10 - 1 = 76), one of 36 does not.
constexpr ScreenTexts kEnglish = {
    .page = CodePage::Cp437,
    .keys =
        {
            .help = {.bar = {"F1", "Help"}},
            .order = {.line = {"Ins/+", "Order the marked area"}, .bar = {"INS/+", "Order area"}},
            .cancel = {.line = {"Del/-", "Cancel the marked area"},
                       .bar = {"DEL/-", "Cancel area"}},
            .undo = {.line = {"Space", "Back to the mark as read"}},
            .fileScan = {.line = {"F", "Switch to FileScan mode"}},
            .areaFix = {.line = {"A", "Back to AreaFix mode"}},
            .preview = {.line = {"P", "Preview the request"}},
            .nextAka = {.line = {"Ctrl+A", "Next AKA"}},
            .search = {.line = {"S", "Search for an area"}},
            .netmail = {.line = {"F10", "Create the netmail"}, .bar = {"F10", "Confirm"}},
            .quit = {.line = {"ESC", "Leave Tavimor"}, .bar = {"ESC", "Quit"}},
            .replies = {.line = {"R", "Robot replies"}},
            .traffic = {.line = {"T", "Traffic of the areas"}},
            .suspend = {.line = {"Ctrl+Z", "Suspend"}},
        },
    .helpColumns = {.rightKeys = 47, .rightTexts = 54, .footer = 25},
    .helpFooter = "--- Press any key to go on ---",
    .akaLabel = "AKA : ",
    .destLabel = "Dest. : ",
    .confirmNetmail = "Create netmail Y/N",
    .confirmDiscard = "Discard changes Y/N",
    .confirmAkaSwitch = "Create netmail Y/N/ESC",
    .yes = U'Y',
    .no = U'N',
    .searchPrompt = "Area name to find :",
    .searchNotFound = "not found",
    .alreadyDefined = "Already defined: ",
    .notEntered = "Not entered: ",
    .skipReasons = {"characters", "path", "no uplink", "no AKA"},
    .tosserBusy = "Tosser running (%s), nothing changed",
    .anotherRequest = "Another request is running, nothing changed",
    .listChanged = "%s changed on disk, read anew",
    .noRequestLock = "Cannot make the lock file %s, nothing changed",
    .nothingToSend = "Nothing to send: no area marked",
    .listUnreadable = "%s is missing or cannot be read",
    .requestWrittenOne = "Written: %s with %d line; tosser: %d defined, %d taken out",
    .requestWritten = "Written: %s with %d lines; tosser: %d defined, %d taken out",
    .waitingForTosser = "Waiting for the tosser (%s): %d s more, ESC stops",
    .waitingForRequest = "Waiting for another request (%s): %d s more, ESC stops",
    .repliesWaiting = "Robot replies: %d",
    .repliesTooLarge = "over 1 MB, not read: %s",
    .repliesTitle = "Robot replies",
    .repliesHint = "Enter: choose a reply   T: read it   ESC: back",
    .replyKinds = {"Area list", "Linked areas", "Unlinked areas", "Outcome of a request",
                   "Request refused"},
    .takeListQuestion = "Take as area list Y/N",
    .noListFile = "No area list for this mode",
    .outcomeTitle = "Outcome of the request",
    .outcomeHint = "Enter/ESC: go on",
    .outcomeGroups = {"Done", "No change", "Refused", "Failed", "Forwarded", "Unknown"},
    .noAnswer = "(no answer)",
    .noRequestOnRecord = "No matching request on record",
    .withdrawQuestion = "Take refused areas out Y/N",
    .notAnswered = "Not answered",
    .markLinkedQuestion = "Mark the linked areas in the area list Y/N",
    .linkedMarked = "Marked as linked: %d, no longer: %d",
    .notInList = "; not in the list (%d): ",
    .listMissing = "%s is missing, nothing marked",
    .partialReply = " (incomplete)",
    .partsMissingQuestion = "Parts to come (%s): only mark it received Y/N",
    .foreignReplyQuestion = "No request of ours, from %s: look at it Y/N",
    .crashmailJamNetmail =
        "CrashMail II 1.7 misreads JAM netmail: better keep NETMAIL a *.MSG folder",
    .noFileAreas = "CrashMail II carries no file areas: its configuration left unchanged",
    .previewTitle = "Preview of the request",
    .previewNetmail = "Netmail %s to %s (%s):",
    .previewTosser = "Tosser %s:",
    .previewFiles = "Files that change:",
    .stoppedFinished = "A request that was stopped is finished: %s",
    .stoppedUndone = "A request that was stopped is put back: %s",
    .areaFixMode = "AreaFix Mode",
    .fileScanMode = "FileScan Mode",
    .tooSmall =
        "The terminal is too small: tavimor needs 80 columns and 25 rows, this one has "
        "%s. Please enlarge it, or leave with ESC or q.",
    .traffic =
        {
            .messages = {"%s msg", "%s msgs"},
            .files = {"%s file", "%s files"},
            .last = ", last %s",
            .thousands = ',',
            .empty = "empty",
            .passthrough = "passthrough",
            .notDefined = "not defined",
            .unread = "base type not read",
            .problems = {"no base", "not a file", "unreadable", "damaged base", "too many files",
                         "%s is no message"},
            .waiting = "no mail since ordered %s",
            .legendSample = "Area",
            .legend = "no mail in %d days, or in %d days since the order",
        },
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

// A Russian text, written here in UTF-8, in code page 866; each is made once,
// when the table is, and kept for the run.
const char* ru(const char* utf8) {
  // The strings must outlive the call because the caller receives only a pointer into one of them
  // and owns nothing. Each call adds a string, even for a text already held: "ESC" is converted
  // twice for the quit key, once for its help line and once for the key bar. That suits a table
  // filled once; calling ru while drawing would make held grow with every redraw. push_back takes
  // no lock either. It relies on ru being reached only through makeRussianTexts, which runs inside
  // the guarded initialization of a static in screenTexts.
  static std::deque<std::string> held;
  // The text goes by way of Unicode code points, since UTF-8 and code page 866 share only the
  // ASCII bytes. The letter Р (U+0420) is two bytes in UTF-8 and becomes the single byte 0x90,
  // while %s, %d and the Latin key names come through unchanged. One byte per character matters to
  // the drawing code, which takes size() as a count of columns: " не найдено" is 11 bytes here but
  // would be 20 in UTF-8, and showNotFound would drop the words too early. A new text may use only
  // characters that code page 866 has; the euro sign, for one, is not among them.
  held.push_back(encodeText(decodeText(utf8, CodePage::Utf8), CodePage::Cp866));
  // The pointer stays good while later calls add more strings, because push_back on a deque leaves
  // references to the elements already in it valid. With a vector, growth would move the strings
  // to new memory. A short text is commonly stored inside the string object itself, so pointers
  // handed out earlier, to "F1" for example, would then dangle. For the same reason nothing may
  // change or remove an element of held once its pointer is in the table.
  return held.back().c_str();
}

// The layout of the English texts; a command letter's key names its Russian
// letter too.
ScreenTexts makeRussianTexts() {
  // Designated initializers must follow the order in which ScreenTexts declares its fields, and a
  // field left out takes its default. yesToo, noToo and layoutLetters are set in this table alone,
  // so Y and N stand beside Д and Н. The letters after the slash in the help lines have to agree
  // with kRussianLetters: "F/А" ends in a Cyrillic А, which that table maps to f, whereas the A of
  // "A/Ф" is the Latin letter. The two look alike on screen but are different characters. Both
  // forms of messages and of files are the same here, as the number follows the noun and calls for
  // no plural ending.
  return {
      .page = CodePage::Cp866,
      .keys =
          {
              .help = {.bar = {ru("F1"), ru("Помощь")}},
              .order = {.line = {ru("Ins/+"), ru("Подписаться на эху")},
                        .bar = {ru("INS/+"), ru("Подписаться")}},
              .cancel = {.line = {ru("Del/-"), ru("Отписаться от эхи")},
                         .bar = {ru("DEL/-"), ru("Отписаться")}},
              .undo = {.line = {ru("Space"), ru("Вернуть исходную метку")}},
              .fileScan = {.line = {ru("F/А"), ru("Режим FileScan")}},
              .areaFix = {.line = {ru("A/Ф"), ru("Назад в режим AreaFix")}},
              .preview = {.line = {ru("P/З"), ru("Просмотр запроса")}},
              .nextAka = {.line = {ru("Ctrl+A"), ru("Следующий AKA")}},
              .search = {.line = {ru("S/Ы"), ru("Поиск эхи")}},
              .netmail = {.line = {ru("F10"), ru("Создать нетмейл")},
                          .bar = {ru("F10"), ru("Запрос")}},
              .quit = {.line = {ru("ESC"), ru("Выйти из Tavimor")},
                       .bar = {ru("ESC"), ru("Выход")}},
              .replies = {.line = {ru("R/К"), ru("Ответы робота")}},
              .traffic = {.line = {ru("T/Е"), ru("Трафик эх")}},
              .suspend = {.line = {ru("Ctrl+Z"), ru("Приостановить")}},
          },
      .helpColumns = {.rightKeys = 47, .rightTexts = 54, .footer = 26},
      .helpFooter = ru("--- Нажмите любую клавишу ---"),
      .akaLabel = ru("AKA : "),
      .destLabel = ru("Аплинк : "),
      .confirmNetmail = ru("Создать нетмейл Д/Н"),
      .confirmDiscard = ru("Отбросить изменения Д/Н"),
      .confirmAkaSwitch = ru("Создать нетмейл Д/Н/ESC"),
      .yes = U'\u0414',  // Д
      .no = U'\u041D',   // Н
      .yesToo = U'Y',
      .noToo = U'N',
      .searchPrompt = ru("Имя эхи для поиска :"),
      .searchNotFound = ru("не найдено"),
      .layoutLetters = kRussianLetters,
      .alreadyDefined = ru("Уже определены: "),
      .notEntered = ru("Не внесены: "),
      .skipReasons = {ru("символы"), ru("путь"), ru("нет аплинка"), ru("нет AKA")},
      .tosserBusy = ru("Тоссер работает (%s), ничего не изменено"),
      .anotherRequest = ru("Выполняется другой запрос, ничего не изменено"),
      .listChanged = ru("%s изменён на диске и перечитан"),
      .noRequestLock = ru("Файл блокировки %s не создан, ничего не изменено"),
      .nothingToSend = ru("Нечего отправлять: ни одна эха не отмечена"),
      .listUnreadable = ru("%s отсутствует или не читается"),
      .requestWrittenOne = ru("Записан %s, строк: %d; тоссер: внесено %d, удалено %d"),
      .requestWritten = ru("Записан %s, строк: %d; тоссер: внесено %d, удалено %d"),
      .waitingForTosser = ru("Ожидание тоссера (%s): ещё %d с, ESC прерывает"),
      .waitingForRequest = ru("Ожидание другого запроса (%s): ещё %d с, ESC прерывает"),
      .repliesWaiting = ru("Ответов робота: %d"),
      .repliesTooLarge = ru("больше 1 МБ, не прочитаны: %s"),
      .repliesTitle = ru("Ответы робота"),
      .repliesHint = ru("Enter: выбрать ответ   T/Е: прочитать   ESC: назад"),
      .replyKinds = {ru("Список эх"), ru("Подключённые эхи"), ru("Неподключённые эхи"),
                     ru("Итог запроса"), ru("Запрос отклонён")},
      .takeListQuestion = ru("Принять как список эх Д/Н"),
      .noListFile = ru("Нет списка эх для этого режима"),
      .outcomeTitle = ru("Итог запроса"),
      .outcomeHint = ru("Enter/ESC: дальше"),
      .outcomeGroups = {ru("Выполнено"), ru("Без изменений"), ru("Отклонено"), ru("Ошибка"),
                        ru("Переслано"), ru("Неизвестно")},
      .noAnswer = ru("(нет ответа)"),
      .noRequestOnRecord = ru("В протоколе нет подходящего запроса"),
      .withdrawQuestion = ru("Отписаться от отклонённых эх Д/Н"),
      .notAnswered = ru("Без ответа"),
      .markLinkedQuestion = ru("Отметить подключённые эхи в списке Д/Н"),
      .linkedMarked = ru("Отмечено подключёнными: %d, снято: %d"),
      .notInList = ru("; нет в списке (%d): "),
      .listMissing = ru("%s отсутствует, ничего не отмечено"),
      .partialReply = ru(" (неполный)"),
      .partsMissingQuestion = ru("Не все части (%s): только отметить полученным Д/Н"),
      .foreignReplyQuestion = ru("Не на наш запрос, от %s: посмотреть Д/Н"),
      .crashmailJamNetmail = ru("CrashMail II 1.7 портит JAM-нетмейл: лучше NETMAIL папкой *.MSG"),
      .noFileAreas = ru("CrashMail II не ведёт файловые эхи: конфигурация не изменена"),
      .previewTitle = ru("Просмотр запроса"),
      .previewNetmail = ru("Нетмейл %s для %s (%s):"),
      .previewTosser = ru("Тоссер %s:"),
      .previewFiles = ru("Изменяемые файлы:"),
      .stoppedFinished = ru("Прерванный запрос завершён: %s"),
      .stoppedUndone = ru("Прерванный запрос отменён: %s"),
      .areaFixMode = ru("Режим AreaFix"),
      .fileScanMode = ru("Режим FileScan"),
      .tooSmall = ru("Терминал слишком мал: Tavimor нужно 80 столбцов и 25 строк, у этого %s. "
                     "Увеличьте его или выйдите по ESC или q."),
      .traffic =
          {
              .messages = {ru("сообщ.: %s"), ru("сообщ.: %s")},
              .files = {ru("файлов: %s"), ru("файлов: %s")},
              .last = ru(", посл. %s"),
              .thousands = ' ',
              .empty = ru("пусто"),
              .passthrough = ru("транзит"),
              .notDefined = ru("не определена"),
              .unread = ru("тип базы не читается"),
              .problems = {ru("нет базы"), ru("не файл"), ru("не читается"), ru("база повреждена"),
                           ru("слишком много файлов"), ru("%s не сообщение")},
              .waiting = ru("нет почты с заказа %s"),
              .legendSample = ru("Эха"),
              .legend = ru("нет почты %d дн., или %d дн. после заказа"),
          },
  };
}

}  // namespace

// The choice is an exact, case-sensitive comparison and cannot fail: "RU" and "EN" give their own
// tables, and anything else gives the German one, be it "DE", an empty string, "en" or "FR". A
// caller that wants to report an unsupported code has to ask knownLanguage, because the result
// here does not show it. The reference is to an object of static storage duration, so it may be
// kept after the call, and so may the pointers in the table. A table's page goes with its bytes;
// drawScreenFrame hands it to the console before it writes any text.
const ScreenTexts& screenTexts(std::string_view language) {
  // Russian is handled apart from the other two because its table is built at run time, while
  // kGerman and kEnglish are constants ready before the program starts. With the static inside
  // this branch, a run that never asks for "RU" converts no text and leaves held in ru empty.
  if (language == "RU") {
    // The first pass through this line builds the table and later ones skip it, so
    // makeRussianTexts runs once however often the texts are looked up. The language guarantees
    // this for concurrent first calls too: one thread builds while the others wait, which also
    // keeps ru's push_back calls from overlapping. Should the building throw, for instance for
    // want of memory, the static counts as not yet initialized and the next call starts again;
    // strings that ru already holds from the first attempt stay there unused.
    static const ScreenTexts russian = makeRussianTexts();
    // Each call gives the same object, so two references obtained for "RU" are interchangeable.
    // Returning makeRussianTexts() directly would not do, as the reference would then be to a
    // temporary that is gone when the function returns.
    return russian;
  }
  // Both operands are named constants of the same type, so the conditional yields one of the two
  // objects itself and copies nothing. If one of them became a function call returning by value,
  // or had another type, the result would be a temporary and the returned reference would dangle.
  // A further table therefore belongs either here as a constant or in a branch with its own
  // static, as for Russian.
  return language == "EN" ? kEnglish : kGerman;
}

// This tells a deliberate choice from the German fallback of screenTexts. For "DE" the answer is
// true and for "FR" false, though both lead to the same texts. The two functions share no list of
// codes, so a new language has to be entered in both: added only there it would be reported as
// unknown, added only here it would pass as known and still show German.
bool knownLanguage(std::string_view language) {
  // An empty code counts as known: no language has been named, and German is then the regular
  // result and not a mistake to report. The comparisons are exact, as in screenTexts, so "en" or
  // "EN " with a trailing blank is unknown here and gets the German texts there. A caller that
  // accepts other spellings must bring them to this form before it asks either function.
  return language.empty() || language == "DE" || language == "EN" || language == "RU";
}

}  // namespace tavimor

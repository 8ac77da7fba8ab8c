// The traffic column, the colour of silent areas, and the figures read between keys.
#include "ui/traffic_view.h"

#include <cstdio>

#include "platform/keyboard.h"
#include "platform/runtime_error.h"
#include "ui/list_view.h"

namespace tavimor {

namespace {

// Areas read before the page is drawn again: the screen fills in as they
// come without drawing the page for every base.
constexpr std::size_t kAreasPerFrame = 32;

// The area of entry index once its figure is read; nothing before, and for an
// area that is not defined.
std::optional<AreaTraffic> readArea(const App& app, int index) {
  const TrafficState& t = app.traffic;
  // A plan belongs to the table it was made for, so nothing is looked up in it while another table
  // is pending.
  if (!t.planned || app.pendingTable) return std::nullopt;
  std::optional<std::size_t> at = t.areas.find(index);
  // The areas are read in the plan's order, so a position at or past read() is planned but has no
  // figure yet.
  if (!at || *at >= t.areas.read()) return std::nullopt;
  return t.areas.at(*at);
}

// text with its "%s" replaced by value.
std::string withValue(std::string_view text, std::string_view value) {
  std::string shown(text);
  std::size_t at = shown.find("%s");
  // Only the first "%s" is replaced, and a text without one comes back unchanged.
  return at == std::string::npos ? shown : shown.replace(at, 2, value);
}

std::string dayText(const MessageDate& d) {
  char text[16];
  // The remainders bound each field's length, so even a date out of range fits the 16 characters.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year % 10000, d.month % 100, d.day % 100);
  return text;
}

// n with separator between its groups of three digits.
std::string grouped(long n, char separator) {
  std::string digits = std::to_string(n), text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in where the digits still to come are a multiple of three: 1204 gets one at
    // i = 1, with three left, and becomes 1,204.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  return text;
}

std::string figureText(const TrafficTexts& x, const AreaStore& store, const BaseFigure& f) {
  if (f.problem) {
    const char* why = x.problems[static_cast<int>(*f.problem)];
    // A problem goes before the count, and only NotAMessage puts the detail, such as a file name,
    // into its text.
    return *f.problem == FigureProblem::NotAMessage ? withValue(why, f.detail) : why;
  }
  if (f.messages == 0) return x.empty;
  const char* const* count = store.kind == AreaStore::Kind::FileFolder ? x.files : x.messages;
  std::string text = withValue(count[f.messages == 1 ? 0 : 1], grouped(f.messages, x.thousands));
  return f.newest ? text + withValue(x.last, dayText(*f.newest)) : text;
}

void planTable(App& app) {
  TrafficState& t = app.traffic;
  // Set before the attempt, so a plan that fails counts as made too; otherwise fillInTraffic would
  // plan again without end.
  t.planned = true;
  try {
    t.areas = planTraffic(app.session);
  } catch (const RuntimeError&) {
    t.areas = {};  // a configuration that cannot be read gives no traffic
  }
}

bool trafficToRead(App& app) {
  const TrafficState& t = app.traffic;
  return !app.pendingTable && trafficAvailable(app) &&
         (!t.planned || t.areas.read() < t.areas.size());
}

void showList(App& app) {
  drawList(app);
  app.terminal.present();
}

}  // namespace

bool trafficAvailable(App& app) {
  // The answer is kept until resetTraffic replaces the state.
  if (!app.traffic.available) app.traffic.available = hasTraffic(app.session);
  return *app.traffic.available;
}

bool trafficColumnShown(App& app) { return app.console.width() >= 100 && trafficAvailable(app); }

bool trafficInsteadOfDescription(App& app) {
  return app.traffic.column && app.console.width() < 100 && trafficAvailable(app);
}

std::string trafficText(const App& app, int index) {
  const TrafficTexts& x = texts(app).traffic;
  std::optional<AreaTraffic> area = readArea(app, index);
  if (!area) {
    // readArea gives nothing both for an area not read yet and for one outside the plan; only the
    // second may be called not defined.
    bool undefined = app.traffic.planned && !app.pendingTable && !app.traffic.areas.find(index);
    return undefined && app.session.table.at(index).mark == "*" ? x.notDefined : "";
  }
  if (area->store.kind == AreaStore::Kind::Passthrough) return x.passthrough;
  if (area->store.kind == AreaStore::Kind::Unread) return x.unread;
  if (!area->figure) return "";
  // Asked before the figure's text, since a waiting area would otherwise show just the words for
  // an empty base.
  if (trafficMarkOf(app, index) == TrafficMark::Waiting)
    return withValue(x.waiting, dayText(*area->orderedOn));
  return figureText(x, area->store, *area->figure);
}

TrafficMark trafficMarkOf(const App& app, int index) {
  std::optional<AreaTraffic> area = readArea(app, index);
  if (!area) return TrafficMark::None;
  return trafficMark(*area, app.session.table.at(index), app.session.settings, app.clock.now());
}

int entryColour(const App& app, int index) {
  if (trafficMarkOf(app, index) != TrafficMark::None) return kSilentColour;
  return shownTable(app).at(index).mark == "*" ? kGreen : kWhite;
}

void toggleTraffic(App& app) { app.traffic.column = !app.traffic.column; }

void resetTraffic(App& app) {
  // The choice made with T outlives the table; the plan, the figures and the kept availability
  // start afresh.
  bool column = app.traffic.column;
  app.traffic = TrafficState{};
  app.traffic.column = column;
}

void fillInTraffic(App& app) {
  std::size_t sinceDrawn = 0;
  // The keyboard is asked before each step, so a key waits for one plan or one area at most.
  while (trafficToRead(app) && !app.keyBack && !app.keyboard.keyWaiting()) {
    TrafficState& t = app.traffic;
    if (!t.planned) {
      planTable(app);
      continue;
    }
    readTraffic(app.parts, t.areas);
    // With 70 areas the page is drawn after 32 and 64, and the last six are shown after the loop,
    // as are those read before a key broke in.
    if (++sinceDrawn == kAreasPerFrame) {
      showList(app);
      sinceDrawn = 0;
    }
  }
  if (sinceDrawn > 0) showList(app);
}

}  // namespace tavimor

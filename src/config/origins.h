// Where each setting in force came from: a line of tavimor.cfg or of the
// tosser's configuration, the environment, or the default.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace tavimor {

/// Where one value came from.
struct Origin {
  std::string file;  // the file whose line gave it; "" for the default or the environment
  int line = 0;      // its line, 1-based; 0 when the file as a whole gave it
  std::string what;  // the keyword or the fact it was taken from ("areafixPwd"); may be ""
  bool operator==(const Origin&) const = default;
};

/// The fact of the origin of a list the program keeps in its own folder,
/// the tosser naming none.
inline const std::string kOwnFolder = "the program's own folder";

/// What is said of origin: "tavimor.cfg line 3", "/etc/fido/config line 12
/// (areafixPwd)", "FIDOCONFIG in the environment", "default".
std::string describeOrigin(const Origin& origin);

/// The origins of the settings, by keyword and AKA slot (0 for a global one).
class Origins {
 public:
  void set(const std::string& keyword, int aka, Origin origin) {
    byKey_[{keyword, aka}] = std::move(origin);
  }
  /// The origin of keyword's value for aka; nullptr when it is the default.
  const Origin* find(const std::string& keyword, int aka = 0) const {
    auto found = byKey_.find({keyword, aka});
    return found == byKey_.end() ? nullptr : &found->second;
  }
  bool empty() const { return byKey_.empty(); }

 private:
  std::map<std::pair<std::string, int>, Origin> byKey_;
};

}  // namespace tavimor

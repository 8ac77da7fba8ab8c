// A request's progress as the tests see it: every wait and every start of
// writing, in order.
#pragma once

#include <string>
#include <vector>

#include "request/request.h"

namespace tavimor {

class RecordingProgress : public RequestProgress {
 public:
  bool waiting(LockHolder holder, const std::string& lockFile, int seconds) override {
    steps.push_back(std::string(holder == LockHolder::Tosser ? "tosser " : "request ") + lockFile +
                    " " + std::to_string(seconds));
    return true;
  }
  void writing() override { steps.push_back("writing"); }

  std::vector<std::string> steps;  // "request .\tavimor.lck 5", "tosser /hpt.lock 3", "writing"
};

}  // namespace tavimor

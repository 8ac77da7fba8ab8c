// A file system that fails at a chosen step and records every step.
#include "support/faulty_file_system.h"

#include "platform/runtime_error.h"

namespace tavimor {

namespace {

// Passes file work on to an inner file system, but announces each recorded operation to
// FaultyFileSystem::step first. That function runs the hook, counts and journals the step, and
// throws if the step was chosen to fail, so the inner operation is then not reached. Files opened
// through it are wrapped and keep a reference back, so their writes, syncs and closes share the
// same counters and journal; the file system must outlive them.
class FaultyOutputFile : public OutputFile {
 public:
  FaultyOutputFile(FaultyFileSystem& fs, std::unique_ptr<OutputFile> inner, std::string name)
      : fs_(fs), inner_(std::move(inner)), name_(std::move(name)) {}
  void write(const std::string& bytes) override {
    fs_.step(FileStep::Write, name_);
    inner_->write(bytes);
  }
  void sync() override {
    fs_.step(FileStep::Sync, name_);
    inner_->sync();
  }
  void close() override {
    fs_.step(FileStep::Close, name_);
    inner_->close();
  }

 private:
  FaultyFileSystem& fs_;
  std::unique_ptr<OutputFile> inner_;
  std::string name_;
};

// Every write and cut of a file changed in place is a write step; reads are not steps.
class FaultyUpdateFile : public UpdateFile {
 public:
  FaultyUpdateFile(FaultyFileSystem& fs, std::unique_ptr<UpdateFile> inner, std::string name)
      : fs_(fs), inner_(std::move(inner)), name_(std::move(name)) {}
  std::uint64_t size() override { return inner_->size(); }
  std::string readAt(std::uint64_t offset, std::size_t count) override {
    return inner_->readAt(offset, count);
  }
  void writeAt(std::uint64_t offset, const std::string& bytes) override {
    fs_.step(FileStep::Write, name_);
    inner_->writeAt(offset, bytes);
  }
  void truncate(std::uint64_t size) override {
    fs_.step(FileStep::Write, name_);
    inner_->truncate(size);
  }
  void sync() override {
    fs_.step(FileStep::Sync, name_);
    inner_->sync();
  }
  void close() override {
    fs_.step(FileStep::Close, name_);
    inner_->close();
  }

 private:
  FaultyFileSystem& fs_;
  std::unique_ptr<UpdateFile> inner_;
  std::string name_;
};

}  // namespace

std::unique_ptr<UpdateFile> FaultyFileSystem::openForUpdate(const std::string& name) {
  // Opening for update is no step of its own, so it neither counts nor fails by choice; the steps
  // start with the first write, cut, sync or close.
  return std::make_unique<FaultyUpdateFile>(*this, inner_.openForUpdate(name), name);
}

const char* stepName(FileStep step) {
  switch (step) {
    case FileStep::Read:
      return "read";
    case FileStep::Create:
      return "create";
    case FileStep::Write:
      return "write";
    case FileStep::Sync:
      return "sync";
    case FileStep::Close:
      return "close";
    case FileStep::Rename:
      return "rename";
    case FileStep::Move:
      return "move";
    case FileStep::Link:
      return "link";
    case FileStep::Remove:
      return "remove";
  }
  return "?";
}

void FaultyFileSystem::failAt(FileStep step, int nth) {
  std::lock_guard<std::mutex> hold(mutex_);
  // The target is an absolute count: after 3 writes, failAt(Write, 2) stores 5, and the fifth
  // write fails. A second call for the same kind replaces the first.
  failures_[step] = counts_[step] + nth;
}

void FaultyFileSystem::failOn(FileStep step, std::string namePart) {
  std::lock_guard<std::mutex> hold(mutex_);
  // Unlike failAt, these choices add up and stay in force for the life of the object.
  failOn_[step].push_back(std::move(namePart));
}

std::vector<std::string> FaultyFileSystem::journal() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return journal_;
}

int FaultyFileSystem::count(FileStep step) const {
  std::lock_guard<std::mutex> hold(mutex_);
  auto it = counts_.find(step);
  return it == counts_.end() ? 0 : it->second;
}

void FaultyFileSystem::step(FileStep step, const std::string& name) {
  std::string entry = std::string(stepName(step)) + ":" + name;
  if (beforeStep) {
    // The hook runs before mutex_ is taken, so it may call journal or count. It must not take a
    // step here itself, because hookMutex_ is not recursive. If it throws, the step is neither
    // counted nor journaled.
    std::lock_guard<std::mutex> hold(hookMutex_);
    beforeStep(entry);
  }
  bool fail = false;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    int n = ++counts_[step];
    // A step that is about to fail is journaled too, so the journal shows attempts and not just
    // successes.
    journal_.push_back(entry);
    auto it = failures_.find(step);
    // Testing for equality makes a failAt failure happen once; the count then moves past it and a
    // retry goes through.
    fail = it != failures_.end() && it->second == n;
    for (const std::string& part : failOn_[step])
      fail = fail || name.find(part) != std::string::npos;
  }
  if (fail) {
    // Only a failed read carries the read error code; create, sync, close, rename and the rest
    // report a write error.
    bool writing = step != FileStep::Read;
    throw RuntimeError(writing ? kWriteError : kReadError, std::string("cannot ") + stepName(step),
                       name, "injected failure");
  }
}

std::string FaultyFileSystem::readFile(const std::string& name) {
  step(FileStep::Read, name);
  return inner_.readFile(name);
}

std::unique_ptr<OutputFile> FaultyFileSystem::create(const std::string& name,
                                                     const std::string& permsFrom) {
  step(FileStep::Create, name);
  return std::make_unique<FaultyOutputFile>(*this, inner_.create(name, permsFrom), name);
}

std::unique_ptr<OutputFile> FaultyFileSystem::createExclusive(const std::string& name) {
  step(FileStep::Create, name);
  auto inner = inner_.createExclusive(name);
  // The name was already taken; the attempt has still been counted as a create step.
  if (!inner) return nullptr;
  return std::make_unique<FaultyOutputFile>(*this, std::move(inner), name);
}

void FaultyFileSystem::rename(const std::string& from, const std::string& to) {
  // Both names form one string, so a failOn text matches whether it occurs in the source or in the
  // target.
  step(FileStep::Rename, from + "->" + to);
  inner_.rename(from, to);
}

bool FaultyFileSystem::moveNoReplace(const std::string& from, const std::string& to) {
  step(FileStep::Move, from + "->" + to);
  return inner_.moveNoReplace(from, to);
}

bool FaultyFileSystem::linkNoReplace(const std::string& from, const std::string& to) {
  try {
    step(FileStep::Link, from + "->" + to);
  } catch (const RuntimeError&) {
    return false;  // as a disk reports a link it cannot make
  }
  return inner_.linkNoReplace(from, to);
}

void FaultyFileSystem::remove(const std::string& name) {
  step(FileStep::Remove, name);
  inner_.remove(name);
}

}  // namespace tavimor

#include "control/output_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace torvanix {

namespace {

namespace fs = std::filesystem;

// How many names beside the target a new file tries before it gives up.
constexpr int kBesideNames = 100;

// Returns the system's text for the error in errno, or for EIO where there is none.
std::string ErrnoText() {
  return std::strerror(errno != 0 ? errno : EIO);
}

// Writes text to file and closes it; returns "" or the system's reason why not.
std::string WriteAndClose(std::FILE* file, const std::string& text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
                       std::fflush(file) == 0 && std::ferror(file) == 0;
  std::string error = written ? "" : ErrnoText();
  errno = 0;
  if (std::fclose(file) != 0 && error.empty()) error = ErrnoText();
  return error;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path), target_(path) {
  if (path.empty()) return;
  std::error_code error;
  if (fs::is_symlink(target_, error) && fs::exists(target_, error)) {
    target_ = fs::canonical(target_, error);
    if (error) target_ = path;
  }
  direct_ = fs::exists(target_, error) && !fs::is_regular_file(target_, error);
}

OutputFile::~OutputFile() {
  if (directFile_ != nullptr) std::fclose(directFile_);
  if (!beside_.empty()) {
    std::error_code error;
    fs::remove(beside_, error);
  }
}

std::string OutputFile::MakeBeside(std::FILE*& file) {
  const fs::path folder = target_.parent_path();
  for (int number = 1; number <= kBesideNames; ++number) {
    const fs::path name =
        folder / ("." + target_.filename().string() + ".new" + std::to_string(number));
    errno = 0;
    file = std::fopen(name.c_str(), "wx");  // never an existing file
    if (file != nullptr) {
      beside_ = name;
      return "";
    }
    if (errno != EEXIST) return ErrnoText();
  }
  return std::strerror(EEXIST);
}

std::string OutputFile::Check() {
  if (path_.empty()) return "";
  if (direct_) {
    errno = 0;
    directFile_ = std::fopen(target_.c_str(), "w");
    return directFile_ != nullptr ? "" : ErrnoText();
  }
  // The new file is made now to tell at once that it can be, and again at the end.
  std::FILE* file = nullptr;
  const std::string error = MakeBeside(file);
  if (!error.empty()) return error;
  std::fclose(file);
  std::error_code ignored;
  fs::remove(beside_, ignored);
  beside_.clear();
  return "";
}

std::string OutputFile::Commit() {
  if (path_.empty()) return "";
  if (direct_) {
    std::FILE* file = directFile_;
    directFile_ = nullptr;
    return file == nullptr ? std::strerror(EBADF) : WriteAndClose(file, content_.str());
  }
  std::FILE* file = nullptr;
  std::string error = MakeBeside(file);
  if (error.empty()) error = WriteAndClose(file, content_.str());
  errno = 0;
  if (error.empty() && std::rename(beside_.c_str(), target_.c_str()) != 0) error = ErrnoText();
  if (error.empty()) beside_.clear();  // renamed: nothing left to remove
  return error;
}

bool OutputFile::Is(const std::string& other) const {
  if (path_.empty()) return false;
  std::error_code error;
  return other == path_ || fs::equivalent(target_, other, error);
}

}  // namespace torvanix

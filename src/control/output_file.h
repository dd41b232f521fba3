// A file that a scriptable mode writes beside its report (--svg): kept in memory while the
// mode runs, then written to a new file beside its path and renamed over the path only once
// whole, so that a run that fails, or ends before it writes the file, leaves whatever the path
// held as it was. A path that is no regular file (a terminal, a pipe, /dev/stdout), over
// which nothing can be renamed, is written directly.
#pragma once

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace torvanix {

class OutputFile {
 public:
  // The file at path, or none for "".
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Returns "" when the file can be written (a new file can be made beside it, or it opens),
  // or the system's reason why not: told before the run rather than after hours.
  std::string Check();
  // Returns where the mode writes the file's content, or nullptr for none.
  std::ostream* Stream() { return path_.empty() ? nullptr : &content_; }
  // Writes the content to the file as above; returns "" or the system's reason why not.
  // Without a call the path stays as it was.
  std::string Commit();
  // Returns true when other names the same file as the path: the same path, or a link to
  // the same file.
  bool Is(const std::string& other) const;

 private:
  // Makes the new file beside the target, exclusively, under the next free name.
  std::string MakeBeside(std::FILE*& file);

  std::string path_;
  std::filesystem::path target_;  // the path, through a symbolic link to the file it names
  bool direct_ = false;           // the target is no regular file
  std::FILE* directFile_ = nullptr;
  std::filesystem::path beside_;  // the new file, while it is there
  std::ostringstream content_;
};

}  // namespace torvanix

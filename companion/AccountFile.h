#pragma once
// The account the desktop companion remembers: a display name and a random session id in
// "Account.json" of the data folder (mode 0600). There is no password; the session id is
// never logged or shown. Owned by the StoreCompanion; read and written on its calls.

#include <filesystem>
#include <optional>
#include <string>

namespace companion {

struct Account {
  std::string DisplayName;
  std::string SessionId;
};

class AccountFile {
 public:
  static constexpr const char* FileName = "Account.json";

  explicit AccountFile(std::filesystem::path dataFolder) : _file(std::move(dataFolder) / FileName) {}

  // The remembered account; none when there is no file or it holds none: such a file is set
  // aside as "Account.json.corrupt" (numbered when taken) with one warning in the log.
  std::optional<Account> Load() const;
  // Remembers an account for the user's login name with a new session id.
  Account Remember() const;
  void Forget() const;
  const std::filesystem::path& Path() const { return _file; }

  static std::string LoginName();
  static std::string NewSessionId();

 private:
  void SetAside(const std::string& problem) const;

  std::filesystem::path _file;
};

}  // namespace companion

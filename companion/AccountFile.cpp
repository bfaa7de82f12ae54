/*
 * Keeps the remembered account as a small JSON object. Remember makes one with a new session id
 * and returns it only once it is stored. Load reads the file anew on each call and gives none when
 * a login is needed, and Forget removes the file.
 */
#include "companion/AccountFile.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "companion/AtomicFile.h"
#include "engine/base/Log.h"

namespace companion {

std::optional<Account> AccountFile::Load() const {
  std::error_code error;
  if (!std::filesystem::exists(_file, error)) return std::nullopt;
  std::ifstream in(_file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Parsing is told not to throw: malformed or empty text gives a discarded value, which fails
  // is_object below.
  const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_object() && json.value("SessionId", "").size() > 0 && json.contains("DisplayName") &&
      json["DisplayName"].is_string()) {
    return Account{json["DisplayName"].get<std::string>(), json["SessionId"].get<std::string>()};
  }
  engine::Log::Warning("{}: not a remembered account (needs \"DisplayName\" and \"SessionId\"); login needed",
                       _file.string());
  return std::nullopt;
}

Account AccountFile::Remember() const {
  Account account{LoginName(), NewSessionId()};
  const nlohmann::json json = {{"DisplayName", account.DisplayName}, {"SessionId", account.SessionId}};
  AtomicFile::Write(_file, json.dump(2) + "\n");
  return account;
}

void AccountFile::Forget() const {
  std::error_code error;
  // A file that is already gone is not an error, so forgetting twice logs nothing.
  std::filesystem::remove(_file, error);
  if (error) engine::Log::Error("{}: cannot forget the account: {}", _file.string(), error.message());
}

std::string AccountFile::LoginName() {
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_name[0] != '\0') return entry->pw_name;
  if (const char* user = std::getenv("USER"); user != nullptr && user[0] != '\0') return user;
  return "player";
}

std::string AccountFile::NewSessionId() {
  std::random_device device;
  static constexpr char Digits[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 8; ++i) {
    const unsigned word = device();
    // Each 32-bit word gives eight digits, lowest four bits first, so 0x1234abcd adds dcba4321;
    // eight words make 64 digits.
    for (int shift = 0; shift < 32; shift += 4) id.push_back(Digits[(word >> shift) & 0xF]);
  }
  return id;
}

}  // namespace companion

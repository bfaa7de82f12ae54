/*
 * Keeps one account as a small JSON file. Load hands the text to AccountOf, and both a failed read
 * and unusable content end in SetAside, so the caller sees no account rather than an exception.
 * Remember makes a new account and writes it, and Forget removes the file. Nothing is cached
 * between calls: the file itself is the state.
 */
#include "companion/AccountFile.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/base/Log.h"
#include "engine/resources/FileIO.h"

namespace companion {

namespace {

// The account the text holds, or why it holds none.
std::optional<Account> AccountOf(const std::string& text, std::string& problem) {
  // With exceptions turned off, a syntax error gives a discarded value, which has to be tested
  // before anything else is asked of it.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    problem = "not JSON";
    return std::nullopt;
  }
  if (!json.is_object()) {
    problem = "not a JSON object";
    return std::nullopt;
  }
  const auto name = json.find("DisplayName");
  const auto session = json.find("SessionId");
  if (name == json.end() || !name->is_string()) {
    problem = "\"DisplayName\" is not a text";
    return std::nullopt;
  }
  // An empty display name is accepted, but an empty session id is not.
  if (session == json.end() || !session->is_string() || session->get_ref<const std::string&>().empty()) {
    problem = "\"SessionId\" is not a text that is not empty";
    return std::nullopt;
  }
  return Account{name->get<std::string>(), session->get<std::string>()};
}

}  // namespace

std::optional<Account> AccountFile::Load() const {
  std::error_code error;
  // The link itself is examined, not its target, so a dangling link counts as present and goes on
  // to the read below.
  if (!std::filesystem::exists(std::filesystem::symlink_status(_file, error))) return std::nullopt;
  std::string problem;
  std::optional<Account> account;
  try {
    account = AccountOf(engine::resources::FileIO::ReadAllText(_file), problem);
  } catch (const std::exception& readError) {
    problem = readError.what();
  }
  if (account) return account;
  SetAside(problem);
  return std::nullopt;
}

// A bad account file is never read again, but it is not deleted either: it is kept beside for
// a look, and the next login writes a fresh one.
void AccountFile::SetAside(const std::string& problem) const {
  try {
    const std::filesystem::path aside = engine::resources::FileIO::SetAside(_file);
    engine::Log::Warning("{}: not a remembered account ({}); kept as {}, login needed", _file.string(), problem,
                         aside.filename().string());
  } catch (const std::exception& error) {
    engine::Log::Warning("{}: not a remembered account ({}) and {}; login needed", _file.string(), problem,
                         error.what());
  }
}

Account AccountFile::Remember() const {
  Account account{LoginName(), NewSessionId()};
  const nlohmann::json json = {{"DisplayName", account.DisplayName}, {"SessionId", account.SessionId}};
  // Written before the account is returned: if the write throws, the caller never gets a session
  // id that was not stored.
  engine::resources::FileIO::AtomicReplace(_file, json.dump(2) + "\n");
  return account;
}

void AccountFile::Forget() const {
  std::error_code error;
  // Removing a file that does not exist sets no error, so forgetting twice is quiet.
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
    // Each 32-bit word gives eight hex digits, lowest four bits first: 0x1234abcd becomes
    // "dcba4321". Eight words make an id of 64 characters.
    for (int shift = 0; shift < 32; shift += 4) id.push_back(Digits[(word >> shift) & 0xF]);
  }
  return id;
}

}  // namespace companion

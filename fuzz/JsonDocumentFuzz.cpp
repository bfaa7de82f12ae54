/*
 * Loads the input into a document, writes it, loads that text into a second document and compares
 * keys and text. The second load stands outside any try block, so text the document wrote itself
 * must be accepted.
 */
#include <string>

#include "fuzz/FuzzTargets.h"
#include "game/data/GameData.h"
#include "game/data/MyJsonTool.h"

namespace fuzz {

int FuzzJsonDocument(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  game::MyJsonTool document;
  // A node present before the load, so that a failed load can be shown to have left the document
  // as it was.
  document.Add("before", 1);
  try {
    document.LoadJson_ByJsonString(text);
  } catch (const engine::resources::Json::parse_error&) {
    if (document.Keys() != std::vector<std::string>{"before"}) throw FuzzFailure("failed parse changed the nodes");
    return 0;
  } catch (const engine::resources::JsonRecordError&) {
    if (document.Keys() != std::vector<std::string>{"before"}) throw FuzzFailure("failed read changed the nodes");
    return 0;
  } catch (const std::invalid_argument&) {
    return 0;  // two nodes of one name
  }

  const std::string written = document.GetJsonString();
  game::MyJsonTool again;
  again.LoadJson_ByJsonString(written);
  if (again.Keys() != document.Keys()) throw FuzzFailure("keys changed on the way back");
  if (again.GetJsonString() != written) throw FuzzFailure("document text changed on the way back");

  // Whatever a node holds, reading it as a saved game either works or fails cleanly.
  for (const std::string& key : again.Keys()) {
    // The value read is dropped; only the kind of failure matters. Any exception type other than
    // these two leaves the target.
    try {
      (void)again.Get<game::GameData>(key);
    } catch (const engine::resources::Json::parse_error&) {
    } catch (const engine::resources::JsonRecordError&) {
    }
  }
  return 0;
}

}  // namespace fuzz

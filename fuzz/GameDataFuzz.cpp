/*
 * Reads the input as a saved game and, if that works, sends it through the save document and back.
 * Malformed JSON and records that do not fit are expected refusals; the result of the round trip
 * must equal what was first read.
 */
#include <string>

#include "fuzz/FuzzTargets.h"
#include "game/data/GameData.h"
#include "game/data/MyJsonTool.h"

namespace fuzz {

int FuzzGameData(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  game::GameData read;
  try {
    read = engine::resources::FromJsonText<game::GameData>(text);
  } catch (const engine::resources::Json::parse_error&) {
    return 0;
  } catch (const engine::resources::JsonRecordError&) {
    return 0;
  }

  // Through the whole save path: into a document, out as text, back in and out again.
  game::MyJsonTool document;
  document.Add("data", read);
  const std::string saved = document.GetJsonString();
  game::MyJsonTool loaded;
  loaded.LoadJson_ByJsonString(saved);
  const game::GameData back = loaded.Get<game::GameData>("data");
  if (!(back == read)) throw FuzzFailure("saved game changed on the way back");
  // The texts are compared too, which catches a difference that the record's own == does not see.
  if (engine::resources::ToJsonText(back) != engine::resources::ToJsonText(read)) {
    throw FuzzFailure("saved game text changed on the way back");
  }
  return 0;
}

}  // namespace fuzz

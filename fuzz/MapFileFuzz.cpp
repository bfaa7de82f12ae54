/*
 * Reads the input as a map file and checks each node that was accepted. The four exception types
 * caught are the permitted refusals; any other leaves the target.
 */
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/resources/JsonRecord.h"
#include "fuzz/FuzzTargets.h"
#include "game/world/MyMapHandler.h"

namespace fuzz {

int FuzzMapFile(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<game::MapNode> nodes;
  try {
    nodes = game::MyMapHandler::LoadMapNodeListByJsonString(text, "fuzz");
  } catch (const engine::resources::Json::exception&) {
    return 0;
  } catch (const engine::resources::JsonRecordError&) {
    return 0;
  } catch (const std::invalid_argument&) {
    return 0;
  } catch (const std::out_of_range&) {
    return 0;
  }
  // What a map hands on to placing is whole: a key, and a rotation that normalises.
  for (const game::MapNode& node : nodes) {
    if (node.Key.empty()) throw FuzzFailure("a node without a key was accepted");
    // One length test covers several bad rotations: all zeros give 0, a NaN component gives NaN,
    // and a component of 1e30 overflows to infinity when squared as a float. Each fails the check
    // below.
    const float length = std::sqrt(node.Rotation.x * node.Rotation.x + node.Rotation.y * node.Rotation.y +
                                   node.Rotation.z * node.Rotation.z + node.Rotation.w * node.Rotation.w);
    if (!std::isfinite(length) || length <= 0.0f) throw FuzzFailure("a rotation that cannot be normalised was accepted");
  }
  return 0;
}

}  // namespace fuzz

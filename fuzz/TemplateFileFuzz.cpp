#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/templates/ContentError.h"
#include "engine/templates/TemplateReader.h"
#include "engine/templates/TemplateWriter.h"
#include "engine/ui/UiComponents.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {
namespace {

// The engine's own components, so the fields of every kind they declare are read.
void RegisterOnce() {
  static const bool registered = [] {
    engine::ui::RegisterComponents();
    engine::physics::RegisterComponents();
    engine::animation::RegisterComponents();
    return true;
  }();
  (void)registered;
}

std::vector<const engine::GameObject*> View(const std::vector<std::unique_ptr<engine::GameObject>>& roots) {
  std::vector<const engine::GameObject*> view;
  for (const auto& root : roots) view.push_back(root.get());
  return view;
}

// What was read, written and read again must write the same text.
void CheckTemplate(std::string_view text) {
  std::unique_ptr<engine::GameObject> root;
  try {
    root = engine::TemplateReader::ReadTemplate(text, "Fuzz.prefab");
  } catch (const engine::ContentError&) {
    return;
  }
  const std::string written = engine::TemplateWriter::WriteTemplate(*root).dump();
  const auto again = engine::TemplateReader::ReadTemplate(written, "Written.prefab");
  if (engine::TemplateWriter::WriteTemplate(*again).dump() != written) throw FuzzFailure("template changed on the way back");
}

void CheckScene(std::string_view text) {
  std::vector<std::unique_ptr<engine::GameObject>> roots;
  try {
    roots = engine::TemplateReader::ReadScene(text, "Fuzz.scene");
  } catch (const engine::ContentError&) {
    return;
  }
  const std::string written = engine::TemplateWriter::WriteScene("Fuzz", View(roots)).dump();
  const auto again = engine::TemplateReader::ReadScene(written, "Written.scene");
  if (engine::TemplateWriter::WriteScene("Fuzz", View(again)).dump() != written) throw FuzzFailure("scene changed on the way back");
}

}  // namespace

int FuzzTemplateFile(const std::uint8_t* data, std::size_t size) {
  RegisterOnce();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckTemplate(text);
  CheckScene(text);
  return 0;
}

}  // namespace fuzz

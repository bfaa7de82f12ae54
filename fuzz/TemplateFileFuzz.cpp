/*
 * Reads one text both as a template and as a scene. What is accepted is written, read and written
 * again, and the two written forms must agree within a small tolerance. The engine's component
 * types have to be registered before the first read, and a ContentError is an accepted refusal of
 * the original input only.
 */
#include <algorithm>
#include <cmath>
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
  // The initialiser of a function static runs once, so later inputs skip the registration.
  static const bool registered = [] {
    engine::ui::RegisterComponents();
    engine::physics::RegisterComponents();
    engine::animation::RegisterComponents();
    return true;
  }();
  (void)registered;
}

// Rotations are normalised on every read, so a float may move in its last bits on the way
// back; anything more is a fault.
bool SameWithin(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
  // Numbers are compared before types, so an integer 1 and a float 1.0 count as the same.
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    // The tolerance is 1e-5 for values up to 1 and grows with the larger value beyond that: around
    // 1000 it is about 0.01.
    return std::fabs(x - y) <= 1e-5 * std::max({1.0, std::fabs(x), std::fabs(y)});
  }
  // Equal sizes are what let the loops below walk both values while testing the end of only one.
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!SameWithin(a[i], b[i])) return false;
    }
    return true;
  }
  if (a.is_object()) {
    // An ordered_json object keeps its insertion order, so the members are compared pairwise and a
    // changed order counts as a difference.
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
      if (x.key() != y.key() || !SameWithin(*x, *y)) return false;
    }
    return true;
  }
  // Strings, booleans and null get here and must match exactly.
  return a == b;
}

// Gives the scene writer plain pointers; the roots still own the objects and must outlive the
// view.
std::vector<const engine::GameObject*> View(const std::vector<std::unique_ptr<engine::GameObject>>& roots) {
  std::vector<const engine::GameObject*> view;
  for (const auto& root : roots) view.push_back(root.get());
  return view;
}

// What was read, written and read again must write the same file, up to rounding.
void CheckTemplate(std::string_view text) {
  std::unique_ptr<engine::GameObject> root;
  try {
    root = engine::TemplateReader::ReadTemplate(text, "Fuzz.prefab");
  } catch (const engine::ContentError&) {
    return;
  }
  const nlohmann::ordered_json written = engine::TemplateWriter::WriteTemplate(*root);
  // No try block here: refusing text that the writer produced is a failure.
  const auto again = engine::TemplateReader::ReadTemplate(written.dump(), "Written.prefab");
  // The two written forms are compared, not the input, whose layout may differ from the writer's.
  if (!SameWithin(engine::TemplateWriter::WriteTemplate(*again), written)) throw FuzzFailure("template changed on the way back");
}

void CheckScene(std::string_view text) {
  std::vector<std::unique_ptr<engine::GameObject>> roots;
  try {
    roots = engine::TemplateReader::ReadScene(text, "Fuzz.scene");
  } catch (const engine::ContentError&) {
    return;
  }
  const nlohmann::ordered_json written = engine::TemplateWriter::WriteScene("Fuzz", View(roots));
  // Both writings use the same scene name, so a difference can come only from the objects.
  const auto again = engine::TemplateReader::ReadScene(written.dump(), "Written.scene");
  if (!SameWithin(engine::TemplateWriter::WriteScene("Fuzz", View(again)), written)) throw FuzzFailure("scene changed on the way back");
}

}  // namespace

int FuzzTemplateFile(const std::uint8_t* data, std::size_t size) {
  RegisterOnce();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // A text refused as a template is still tried as a scene, because the refusal is handled inside
  // the check.
  CheckTemplate(text);
  CheckScene(text);
  return 0;
}

}  // namespace fuzz

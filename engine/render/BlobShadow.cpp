/*
 * Enabling puts a shadow on a shared list through its own slot; disabling takes it off, and so
 * does the destructor, which covers a shadow destroyed while still enabled.
 */
#include "engine/render/BlobShadow.h"

namespace engine::render {
EnabledList<BlobShadow>& BlobShadow::EnabledOnes() {
  static EnabledList<BlobShadow> enabled;
  return enabled;
}

BlobShadow::~BlobShadow() { EnabledOnes().Remove(_listed); }

const std::vector<BlobShadow*>& BlobShadow::AllEnabled() { return EnabledOnes().Items(); }

void BlobShadow::OnEnable() { EnabledOnes().Add(*this, _listed); }

void BlobShadow::OnDisable() { EnabledOnes().Remove(_listed); }

void BlobShadow::VisitFields(FieldVisitor& visitor) {
  visitor.Field("radius", Radius);
  visitor.Field("strength", Strength);
}

}  // namespace engine::render

/*
 * Passes the shadow's radius and strength to a visitor by name.
 */
#include "engine/render/BlobShadow.h"

namespace engine::render {

void BlobShadow::VisitFields(FieldVisitor& visitor) {
  visitor.Field("radius", Radius);
  visitor.Field("strength", Strength);
}

}  // namespace engine::render

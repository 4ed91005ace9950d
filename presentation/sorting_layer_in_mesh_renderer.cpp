/*
 * At start, copies the configured layer, turned from name to index, and the order into the text
 * mesh on the same object; without a mesh it warns and changes nothing.
 */
#include "presentation/sorting_layer_in_mesh_renderer.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/render.h"
#include "platform/widgets.h"

namespace clockout {

void SortingLayerInMeshRenderer::Start() {
  auto* mesh = gameObject->GetComponent<pf::TextMesh>();
  if (!mesh) {
    pf::log::Warn("SortingLayerInMeshRenderer: '{}' has no text mesh", gameObject->name);
    return;
  }
  const auto& names = pf::SortingLayers::Names();
  // An unknown name is reported but does not stop the assignments below.
  if (std::find(names.begin(), names.end(), sortingLayerName) == names.end())
    pf::log::Warn("SortingLayerInMeshRenderer: '{}' asks for the unknown sorting layer '{}'; it sorts as the first",
                  gameObject->name, sortingLayerName);
  mesh->sortingLayer = pf::SortingLayers::Index(sortingLayerName);
  mesh->sortingOrder = sortingOrder;
}

}  // namespace clockout

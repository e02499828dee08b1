/*
 * Keeps one list, shared by all scenes, of the layout parts at work, and moves all three counts
 * whenever one starts or stops.
 */
#include "engine/ui/LayoutChanges.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {
namespace {
std::vector<const Component*>& Working() {
    static std::vector<const Component*> parts;
    return parts;
}
}  // namespace

void LayoutChanges::PartStarted(const Component& part) {
    Note();
    NoteShown();
    if (std::find(Working().begin(), Working().end(), &part) == Working().end()) Working().push_back(&part);
}

// Stopping twice, on disable and again on destroy, erases nothing the second time.
void LayoutChanges::PartStopped(const Component& part) {
    Note();
    NoteShown();
    std::erase(Working(), &part);
}

bool LayoutChanges::PartsWorking(const Scene& scene) {
    return std::any_of(Working().begin(), Working().end(), [&](const Component* c) { return &c->GetScene() == &scene; });
}

}  // namespace engine::ui

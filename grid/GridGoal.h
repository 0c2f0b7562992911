#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace hh {
class DiscShape;
class GameObject;
class Text;
}  // namespace hh

class ItemBase;

// The grid house's round: furnished when a piece of furniture stands on every marked point and
// no wall opening is left open. The HUD shows how many marks are filled.
class GridGoal : public hh::Behaviour {
public:
    // The floor marks, each on a cell's centre; a filled one turns `filledColor`.
    std::vector<hh::Ref<hh::DiscShape>> marks;
    hh::Color filledColor{0.3f, 0.9f, 0.35f, 0.9f};
    hh::Ref<hh::Text> goalText;
    hh::Ref<hh::GameObject> finishedPanel;
    bool finished = false;
    hh::Event<> OnFinished;

    static void Describe(hh::TypeBuilder<GridGoal>& type);

    // Before the first frame: the scene's furniture.
    void Start() override;
    void Update() override;

    int FilledMarks() const;
    // Whether a piece of furniture has landed on the mark's point.
    bool IsFilled(const hh::DiscShape& mark) const;

private:
    void Finish();

    std::vector<hh::Ref<ItemBase>> furniture;
    hh::Color openColor{1, 1, 1, 1};
    int shownFilled = -1;
    bool shownNoisy = false;
};

#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Weak.hpp"

namespace lf {

class GameObject;

// Walks a first-time player through buying the first enemy level and then tapping to boost, one
// overlay panel per step; only the end of the tutorial is stored.
class TutorialManager : public Component {
public:
    static TutorialManager* Instance;
    static constexpr const char* TutorialKey = "TutorialStep";

    std::vector<GameObject*> tutorialPanels;

    void ShowTutorial1();
    void ShowTutorial2();
    void EndTutorials();
    // True once the tutorial is done.
    bool IsTutorialShown() const;
    int32_t step() const { return currentTutorialIndex; }

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void HideAllTutorials();

    int32_t currentTutorialIndex = 0;
    // The tutorial that took over; a later one gives way while it still exists.
    static Weak<TutorialManager> existing_;
};

} // namespace lf

#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/hero/HeroSetup.hpp"
#include "game/hero/RosterSheet.hpp"

namespace lf {

class GameObject;
class Image;
class Text;
class Transform;
struct StageLook;

// The HEROES page behind its tab: a card per hero kind (portrait, how many stand on the field, its
// attack pace), the shared attack level and what the next HEROES and SPEED purchases bring. It
// reads the stage's hero line and the run economy each time the page is shown.
class HeroesPage : public Component {
public:
    // Fills `page` (under its title) and puts the page's view on it.
    static HeroesPage& build(Transform& page, const std::vector<HeroSetup>& line, const StageLook& look);

    // What the page shows now; empty kinds before the run economy exists.
    const RosterSheet& sheet() const { return sheet_; }
    void refresh();

protected:
    void onEnable() override { refresh(); }

private:
    struct Card {
        Text* onField = nullptr;
        Text* pace = nullptr;
        Text* level = nullptr;
    };
    struct Offer {
        Text* value = nullptr;
        Text* price = nullptr;
        GameObject* priced = nullptr; // the coin and price, hidden at the top
        GameObject* max = nullptr;
    };

    void buildCard(Transform& page, size_t index, float y);
    Offer buildOffer(Transform& page, const char* key, float y);
    static void show(const Offer& offer, bool available, const std::string& value, int32_t price);

    const std::vector<HeroSetup>* line_ = nullptr;
    RosterSheet sheet_;
    Color accent_;
    Text* attackLevel_ = nullptr;
    std::vector<Card> cards_;
    Offer nextHero_;
    Offer nextSpeed_;
};

} // namespace lf

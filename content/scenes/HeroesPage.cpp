/*
 * Lays out the heroes page once and afterwards only rewrites its texts. build() creates a card per
 * hero kind and two purchase rows, keeping pointers to the changing texts. refresh() computes a
 * new RosterSheet from the hero line and the current economy and writes it into them. Cards, sheet
 * rows and HeroKinds::all() are matched purely by index, so their order must agree.
 */
#include "content/scenes/HeroesPage.hpp"

#include <cctype>
#include <cstdio>

#include "content/ContentData.hpp"
#include "content/ui/UiFactory.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/StageEconomy.hpp"
#include "game/hero/HeroKinds.hpp"
#include "game/ui/InGameUIManager.hpp"

namespace lf {

namespace {

constexpr Color kCard{0.16f, 0.19f, 0.29f, 1};
constexpr Color kPlate{0.09f, 0.11f, 0.18f, 0.95f};
constexpr Color kFaint{1, 1, 1, 0.7f};
// Cards are 116 high, which leaves a gap of 6 between them.
constexpr float kCardPitch = 122;

std::string seconds(float value) {
    char out[16];
    // A result too long for the buffer is cut off, not written past its end.
    std::snprintf(out, sizeof out, "%.1f s", static_cast<double>(value));
    return out;
}

std::string upper(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        // std::toupper is undefined for negative values, which a plain char can hold, hence the
        // step through unsigned char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// A hero in the field's flat look: the capsule body, the round head and a glint of its attack.
void portrait(UiFactory& ui, Transform& parent, const RosterSheet::KindRow& kind) {
    // The parts are placed around the plate's centre. The body reaches from -43 to 15 and the head
    // from 11 to 45, so they overlap by 4 and show no gap. The last argument is half of each
    // part's width, which rounds the sides fully.
    Image& back =
        UiFactory::passive(ui.panel(parent, "Portrait", {0, 0.5f}, {66, 0}, {100, 100}, kPlate, 50));
    Transform& t = back.transform();
    UiFactory::passive(ui.panel(t, "Body", {0.5f, 0.5f}, {0, -14}, {44, 58}, kind.body, 22));
    UiFactory::passive(ui.panel(t, "Head", {0.5f, 0.5f}, {0, 28}, {34, 34}, kind.head, 17));
    UiFactory::passive(ui.panel(t, "Attack", {0.5f, 0.5f}, {30, -6}, {18, 18}, kind.attack, 9));
}

} // namespace

// The page keeps a pointer to line, so that vector must outlive it. Adding the component can
// already run refresh() through onEnable(); line_ is still null then and refresh() returns before
// it touches texts that do not exist yet.
HeroesPage& HeroesPage::build(Transform& page, const std::vector<HeroSetup>& line, const StageLook& look) {
    auto& view = page.gameObject().addComponent<HeroesPage>();
    view.line_ = &line;
    view.accent_ = look.accent;
    // The looks come from the line alone; the counts wait for the run economy.
    view.sheet_ = RosterSheet::read(line, StageEconomy{});
    UiFactory ui(page.gameObject().engine(), UiFactory::Captions::Translated);
    ui.label(page, "AttackLevelLabel", "ATTACK LEVEL", {0.5f, 1}, {-40, -112}, {260, 34}, 24, kFaint).align =
        TextAlign::Right;
    view.attackLevel_ = &ui.text(page, "AttackLevel", "1", {0.5f, 1}, {120, -112}, {60, 34}, 28, look.accent);
    view.attackLevel_->bold = true;
    // buildCard() takes the portrait colours from sheet_.kinds at the same index, so the sheet has
    // to be read before this loop.
    size_t count = HeroKinds::all().size();
    for (size_t i = 0; i < count; ++i) {
        // Measured down from the top edge: the cards sit at -190, -312, -434 and so on.
        view.buildCard(page, i, -190 - kCardPitch * static_cast<float>(i));
    }
    // Both rows hang from the bottom edge, 58 apart and 52 high, so they stay put however many
    // cards there are.
    view.nextHero_ = view.buildOffer(page, "NEXT HEROES", 92);
    view.nextSpeed_ = view.buildOffer(page, "NEXT SPEED", 34);
    // If the economy already exists the values appear at once; otherwise they wait for a later
    // refresh().
    view.refresh();
    return view;
}

// Must be called with rising indexes from 0, since the card is appended and refresh() later finds
// it by position.
void HeroesPage::buildCard(Transform& page, size_t index, float y) {
    UiFactory ui(engine(), UiFactory::Captions::Translated);
    const HeroKindEntry& entry = HeroKinds::all()[index];
    Image& card = UiFactory::passive(
        ui.panel(page, "Card " + std::string(entry.kind.name()), {0.5f, 1}, {0, y}, {480, 116}, kCard, 18));
    Transform& t = card.transform();
    portrait(ui, t, sheet_.kinds[index]);
    // Left of the level, shrinking to fit the longer kind names of other languages.
    Text& kindName = ui.label(t, "Kind", upper(entry.kind.name()), {0, 0.5f}, {230, 34}, {140, 32}, 26);
    kindName.bold = true;
    kindName.align = TextAlign::Left;
    Card c;
    // Texts stored in c start empty and are filled by refresh(); the captions beside them never
    // change.
    c.level = &ui.text(t, "Level", "", {1, 0.5f}, {-50, 34}, {80, 30}, 22, accent_);
    c.level->align = TextAlign::Right;
    ui.label(t, "LevelLabel", "LEVEL", {1, 0.5f}, {-130, 34}, {90, 30}, 18, kFaint).align = TextAlign::Right;
    ui.label(t, "OnFieldLabel", "ON THE FIELD", {0, 0.5f}, {210, -4}, {160, 28}, 18, kFaint).align =
        TextAlign::Left;
    c.onField = &ui.text(t, "OnField", "", {0, 0.5f}, {380, -4}, {120, 28}, 22);
    c.onField->align = TextAlign::Left;
    ui.label(t, "PaceLabel", "ATTACKS EVERY", {0, 0.5f}, {210, -36}, {160, 28}, 18, kFaint).align =
        TextAlign::Left;
    c.pace = &ui.text(t, "Pace", "", {0, 0.5f}, {380, -36}, {120, 28}, 22);
    c.pace->align = TextAlign::Left;
    cards_.push_back(c);
}

HeroesPage::Offer HeroesPage::buildOffer(Transform& page, const char* key, float y) {
    UiFactory ui(engine(), UiFactory::Captions::Translated);
    Image& plate = UiFactory::passive(ui.panel(page, key, {0.5f, 0}, {0, y}, {480, 52}, kPlate, 14));
    Transform& t = plate.transform();
    ui.label(t, "Label", key, {0, 0.5f}, {95, 0}, {170, 40}, 20, kFaint).align = TextAlign::Left;
    Offer offer;
    offer.value = &ui.text(t, "Value", "", {0.5f, 0.5f}, {20, 0}, {160, 40}, 22);
    offer.value->bold = true;
    // The coin and the number share one parent so that a single switch hides both. This group has
    // the same anchor, offset and size as the MAX label, and show() leaves just one of the two on.
    GameObject& priced = engine().createObject("Price", &t);
    priced.addComponent<RectTransform>().place({1, 0.5f}, {-70, 0}, {120, 40});
    ui.icon(priced.transform(), "CoinIcon", "icon:coin", {0, 0.5f}, {16, 0}, 30);
    offer.price = &ui.text(priced.transform(), "Text", "", {0, 0.5f}, {75, 0}, {90, 40}, 22);
    offer.price->align = TextAlign::Left;
    offer.priced = &priced;
    Text& max = ui.label(t, "Max", "MAX", {1, 0.5f}, {-70, 0}, {120, 40}, 24, accent_);
    max.bold = true;
    offer.max = &max.gameObject();
    return offer;
}

void HeroesPage::show(const Offer& offer, bool available, const std::string& value, int32_t price) {
    offer.value->text = available ? value : "";
    // Written even when nothing is on offer, because the price group is switched off in that case.
    offer.price->text = std::to_string(price);
    offer.priced->setActive(available);
    offer.max->setActive(!available);
}

void HeroesPage::refresh() {
    const StageEconomy* economy = InGameUIManager::sceneEconomy();
    // Without a line or an economy the page keeps what it showed before.
    if (!line_ || !economy) {
        return;
    }
    sheet_ = RosterSheet::read(*line_, *economy);
    // Levels count from 0 inside the sheet and from 1 on screen, so level 0 reads "1".
    attackLevel_->text = std::to_string(sheet_.attackLevel + 1);
    // Both sizes are checked because the sheet is replaced on each refresh while the cards are
    // built only once.
    for (size_t i = 0; i < cards_.size() && i < sheet_.kinds.size(); ++i) {
        const RosterSheet::KindRow& kind = sheet_.kinds[i];
        cards_[i].onField->text = std::to_string(kind.onField) + " / " + std::to_string(kind.inLine);
        cards_[i].level->text = kind.inLine ? std::to_string(sheet_.attackLevel + 1) : "-";
        std::string pace = kind.attackSeconds ? seconds(*kind.attackSeconds) : "-";
        // An upgrade that changes the pace reads "2.0 s > 1.5 s". With no next level, or the same
        // pace at it, only the current value stays.
        if (kind.attackSeconds && kind.nextAttackSeconds && *kind.nextAttackSeconds != *kind.attackSeconds) {
            pace += " > " + seconds(*kind.nextAttackSeconds);
        }
        cards_[i].pace->text = pace;
    }
    const auto& hero = sheet_.nextHero;
    // An empty optional means there is nothing left to buy; the blank name and zero price are
    // placeholders that show() keeps out of sight.
    show(nextHero_, hero.has_value(), hero ? hero->name : "", hero ? hero->price : 0);
    const auto& speed = sheet_.nextSpeed;
    // For a next level of 1 the row reads "> 2", counting as the attack level above does.
    show(nextSpeed_, speed.has_value(), speed ? "> " + std::to_string(speed->level + 1) : "",
         speed ? speed->price : 0);
}

} // namespace lf

/*
 * Lays out the settings panel and the testers' window under one canvas and stores pointers to the
 * widgets in SettingManager and SettingsDebugWindow, the two components that use them. The static
 * build wraps the work in an engine batch and hands it to a short-lived Builder, whose steps each
 * create one part and fill in the matching pointers. Both components share the same services
 * object. Parts that should start hidden are switched off once their contents are in place, so the
 * layout code also decides what is visible first.
 */
#include "content/kit/KitSettingsContent.hpp"

#include "content/ui/UiFactory.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/GridLayout.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "kit/i18n/I18nElement.hpp"
#include "kit/settings/LangSelector.hpp"
#include "kit/settings/SettingManager.hpp"
#include "kit/settings/SettingsDebugWindow.hpp"

namespace lf {

namespace {

constexpr Color kShade{0, 0, 0, 0.65f};
constexpr Color kBox{0.95f, 0.95f, 0.97f, 1};
constexpr Color kInk{0.1f, 0.1f, 0.15f, 1};
constexpr Color kAction{0.22f, 0.45f, 0.9f, 1};
constexpr Color kQuiet{0.55f, 0.57f, 0.63f, 1};
constexpr Vec2 kToolSize{400, 56};
constexpr Vec2 kLangSize{110, 64};

// A label that follows the player's language; its text is its key.
Text& translated(Text& label) {
    label.gameObject().addComponent<I18nElement>();
    return label;
}

// The kit's own buttons make no game sound: the game's sound manager changes with every scene.
Button& kitButton(UiFactory& ui, Transform& parent, const std::string& name, const std::string& caption,
                  Vec2 anchor, Vec2 position, Vec2 size, Color color, bool translate = true) {
    Button& button = ui.button(parent, name, caption, anchor, position, size, color, nullptr, false);
    // An empty caption has no key to translate, and the "X" buttons pass false so that they stay
    // an X in every language.
    if (translate && !caption.empty()) {
        translated(*button.gameObject().getComponentInChildren<Text>(true));
    }
    return button;
}

// Gives a fresh object the look of a button with a caption (for templates, which fill a given object).
Button& fillButton(Engine& engine, GameObject& o, const std::string& caption, Vec2 size, Color color) {
    o.addComponent<RectTransform>().sizeDelta = size;
    auto& image = o.addComponent<Image>();
    image.color = color;
    image.cornerRadius = 14;
    auto& button = o.addComponent<Button>();
    button.targetGraphic = &image;
    GameObject& label = engine.createObject("Label", &o.transform());
    label.addComponent<RectTransform>().stretch();
    auto& text = label.addComponent<Text>();
    text.text = caption;
    // The caption scales with the button's height: 56 units give a font of about 23.5, and 64 give
    // about 26.9.
    text.fontSize = size.y * 0.42f;
    text.bold = true;
    return button;
}

// A dialog box over a dark backdrop that catches every tap behind it.
Image& dialog(UiFactory& ui, Transform& parent, const std::string& name, const std::string& title,
              Vec2 size) {
    Image& shade = ui.fullPanel(parent, name, kShade);
    Image& box = ui.panel(shade.transform(), "Box", {0.5f, 0.5f}, {0, 0}, size, kBox, 20);
    translated(ui.text(box.transform(), "Title", title, {0.5f, 1}, {0, -40}, {size.x - 40, 50}, 30, kInk))
        .bold = true;
    // The box is returned, not the backdrop. A caller that shows or hides the whole dialog must
    // take the box's parent, or the dark shade would stay behind and go on catching taps.
    return box;
}

// Callers unpack this by position with auto [cancel, ok], so swapping the two members would swap
// the buttons' roles without a compile error.
struct OkCancel {
    Button* cancel;
    Button* ok;
};

OkCancel okCancel(UiFactory& ui, Transform& box) {
    // The positions are 190 apart and each button is 170 wide, which leaves a gap of 20 between
    // them.
    return {&kitButton(ui, box, "Cancel", "CANCEL", {0.5f, 0}, {-95, 50}, {170, 56}, kQuiet),
            &kitButton(ui, box, "Ok", "OK", {0.5f, 0}, {95, 50}, {170, 56}, kAction)};
}

class Builder {
public:
    Builder(GameObject& root, std::shared_ptr<SettingsKitServices> services)
        : engine_(root.engine()), ui_(engine_), root_(root), services_(std::move(services)) {}

    SettingManager& build() {
        GameObject& canvas = engine_.createObject("KitCanvas", &root_.transform());
        canvas.addComponent<Canvas>().sortOrder = KitSettingsContent::kCanvasSortOrder;
        canvas.addComponent<RectTransform>().stretch();
        auto& scaler = canvas.addComponent<CanvasScaler>();
        // The window's object is created before the panel's shade and would lie beneath it as the
        // earlier sibling, which is why it is moved to the last place once both exist.
        SettingsDebugWindow& window = buildDebugWindow(canvas.transform());
        SettingManager& panel = buildPanel(canvas, scaler);
        panel.debugWindow = &window;
        // The testers' window lies over the panel.
        window.transform().setAsLastSibling();
        return panel;
    }

private:
    SettingManager& buildPanel(GameObject& canvas, CanvasScaler& scaler) {
        // The manager sits on the canvas object and not on the shade, so switching its content off
        // to close the panel leaves the manager's own object active.
        auto& panel = canvas.addComponent<SettingManager>();
        panel.services = services_;
        panel.canvasScaler = &scaler;
        Image& shade = ui_.fullPanel(canvas.transform(), "KitSettings", kShade);
        panel.content = &shade.gameObject();
        // The shade itself is made a button, so a tap outside the box has something to land on
        // that can close the panel.
        panel.bCloseBlackBG = &shade.gameObject().addComponent<Button>();
        panel.bCloseBlackBG->targetGraphic = &shade;
        panel.bCloseBlackBG->pressedTint = Color::white();

        Image& box = ui_.panel(shade.transform(), "Box", {0.5f, 0.5f}, {0, 0}, {440, 520}, kBox, 24);
        // Its own title, the MORE button's: the game's settings panel beneath is SETTINGS. Narrow
        // enough to keep clear of the close button whatever the language's length.
        translated(ui_.text(box.transform(), "Title", "MORE", {0.5f, 1}, {0, -50}, {260, 60}, 36, kInk))
            .bold = true;
        panel.bClose =
            &kitButton(ui_, box.transform(), "Close", "X", {1, 1}, {-44, -44}, {56, 56}, kQuiet, false);

        Image& group = ui_.panel(box.transform(), "PanelBts", {0.5f, 0.5f}, {0, 70}, {380, 90}, kBox, 0);
        // The group only holds the language row together; with raycasts off, its empty area does
        // not catch taps itself.
        group.raycastTarget = false;
        panel.panelBts = &group.gameObject();
        translated(ui_.text(group.transform(), "LanguageLabel", "LANGUAGE", {0, 0.5f}, {100, 0}, {190, 50},
                            26, kInk))
            .align = TextAlign::Left;
        panel.bLang =
            &kitButton(ui_, group.transform(), "Lang", "", {1, 0.5f}, {-70, 0}, kLangSize, Color::white());

        panel.bDataPrivacy = &kitButton(ui_, box.transform(), "DataPrivacy", "DATA PRIVACY", {0.5f, 0.5f},
                                        {0, -50}, {300, 64}, kAction);

        Text& version = ui_.text(box.transform(), "Version", "", {0.5f, 0}, {0, 40}, {400, 40}, 20, kQuiet);
        // The label has to be a raycast target to receive taps for the button added to it below.
        // That button gets no target graphic here, so the version text is not marked as something
        // to press.
        version.raycastTarget = true;
        panel.tVersion = &version;
        panel.bVersion = &version.gameObject().addComponent<Button>();

        // The list is a child of the shade created after the box, so it lies over the box when
        // shown and disappears together with the panel.
        buildLanguageList(panel, shade.transform());
        shade.gameObject().setActive(false);
        return panel;
    }

    void buildLanguageList(SettingManager& panel, Transform& parent) {
        // Three cells of 110 and a padding of 20 on either side take 370 of the 400 units, leaving
        // 30 for the two gaps between columns.
        Image& list = ui_.panel(parent, "LangsContent", {0.5f, 0.5f}, {0, 0}, {400, 360}, kBox, 20);
        auto& grid = list.gameObject().addComponent<GridLayout>();
        grid.cellSize = kLangSize;
        grid.columns = 3;
        grid.padding = 20;
        panel.langsContent = &list.transform();
        // The template outlives this Builder, which is gone as soon as the static build has its
        // result. The lambda therefore captures a plain engine pointer; capturing this would leave
        // it dangling.
        Engine* engine = &engine_;
        panel.langSelectorTemplate = Template{"LangSelector", [engine](GameObject& o) {
                                                  auto& selector = o.addComponent<LangSelector>();
                                                  selector.bLang =
                                                      &fillButton(*engine, o, "", kLangSize, Color::white());
                                                  // Icon and label are the Image and Text that
                                                  // fillButton has just put on this object and its
                                                  // child, so these lookups must stay after that call;
                                                  // the next line but one dereferences the label.
                                                  selector.icon = o.getComponent<Image>();
                                                  selector.label = o.getComponentInChildren<Text>(true);
                                                  selector.label->color = kInk;
                                              }};
        // The template does not enter its instances in langSelectors, so the one made here is
        // added by hand.
        GameObject& english = engine_.instantiate(panel.langSelectorTemplate, &list.transform());
        panel.langSelectors.push_back(english.getComponent<LangSelector>());
        list.gameObject().setActive(false);
    }

    SettingsDebugWindow& buildDebugWindow(Transform& canvas) {
        GameObject& host = engine_.createObject("KitDebugWindow", &canvas);
        host.addComponent<RectTransform>().stretch();
        auto& window = host.addComponent<SettingsDebugWindow>();
        window.services = services_;
        // The dialogs become siblings in this order, later ones over earlier ones. The password
        // popup and the tools window keep their own active flag, hidden only by the host, while
        // the sample choice and the value input are also switched off themselves and stay hidden
        // when the host is switched on.
        buildPasswordPopup(window, host.transform());
        buildTools(window, host.transform());
        buildSampleChoice(window, host.transform());
        buildInputWindow(window, host.transform());
        host.setActive(false);
        return window;
    }

    void buildPasswordPopup(SettingsDebugWindow& window, Transform& host) {
        Image& box = dialog(ui_, host, "PwdPopup", "PASSWORD", {420, 300});
        window.pwdPopup = &box.transform().parent()->gameObject();
        window.pwdInput =
            &ui_.inputField(box.transform(), "PwdInput", "password", {0.5f, 0.5f}, {0, 20}, {340, 60});
        auto [cancel, ok] = okCancel(ui_, box.transform());
        window.bPwdCancel = cancel;
        window.bPwdOk = ok;
    }

    void buildTools(SettingsDebugWindow& window, Transform& host) {
        Image& box = dialog(ui_, host, "CheatsWindow", "DEBUG", {460, 820});
        window.cheatsWindow = &box.transform().parent()->gameObject();
        window.bClose =
            &kitButton(ui_, box.transform(), "Close", "X", {1, 1}, {-44, -44}, {56, 56}, kQuiet, false);
        window.bMediationDebugger =
            &kitButton(ui_, box.transform(), "MediationDebugger", "Mediation Debugger", {0.5f, 1}, {0, -110},
                       kToolSize, kAction);
        window.bChooseAB = &kitButton(ui_, box.transform(), "ChooseAB", "Choose A/B Sample", {0.5f, 1},
                                      {0, -176}, kToolSize, kAction);
        GameObject& list = engine_.createObject("CheatsContent", &box.transform());
        // The 210 margin keeps the list below the two fixed buttons. Of the box's 820 units 590
        // remain, room for nine tools of 56 with gaps of 10 (584 in all).
        list.addComponent<RectTransform>().stretch(20, 20, 20, 210);
        auto& grid = list.addComponent<GridLayout>();
        grid.cellSize = kToolSize;
        grid.spacing = {10, 10};
        window.cheatsContent = &list.transform();
        Engine* engine = &engine_;
        // The caption starts empty, so whoever makes a button from this template has to set its
        // text. As with the language template, only the engine pointer is captured.
        window.pfDebugButton =
            Template{"DebugButton", [engine](GameObject& o) {
                         fillButton(*engine, o, "", kToolSize, Color{0.3f, 0.32f, 0.4f, 1});
                     }};
    }

    void buildSampleChoice(SettingsDebugWindow& window, Transform& host) {
        Image& box = dialog(ui_, host, "AbInputWindow", "A/B SAMPLE", {420, 300});
        window.abInputWindow = &box.transform().parent()->gameObject();
        window.abDropdown = &ui_.dropdown(box.transform(), "AbDropdown", {0.5f, 0.5f}, {0, 30}, {340, 56});
        auto [cancel, ok] = okCancel(ui_, box.transform());
        window.bAbCancel = cancel;
        window.bAbOk = ok;
        window.abInputWindow->setActive(false);
    }

    void buildInputWindow(SettingsDebugWindow& window, Transform& host) {
        Image& box = dialog(ui_, host, "CustomInputWindow", "VALUE", {420, 300});
        window.customInputWindow = &box.transform().parent()->gameObject();
        window.customInput =
            &ui_.inputField(box.transform(), "CustomInput", "value", {0.5f, 0.5f}, {0, 20}, {340, 60});
        auto [cancel, ok] = okCancel(ui_, box.transform());
        window.bInputCancel = cancel;
        window.bInputOk = ok;
        window.customInputWindow->setActive(false);
    }

    // Must stay declared before ui_: members are initialised in declaration order, and ui_ is
    // constructed from this reference.
    Engine& engine_;
    UiFactory ui_;
    GameObject& root_;
    std::shared_ptr<SettingsKitServices> services_;
};

} // namespace

SettingManager& KitSettingsContent::build(GameObject& root, std::shared_ptr<SettingsKitServices> services) {
    Engine& engine = root.engine();
    // The batch closes only after the last pointer is stored, so whatever the engine holds back
    // until then finds the wiring complete. The two calls are a pair: an early return added
    // between them would leave the batch open.
    engine.beginBatch();
    SettingManager& panel = Builder(root, std::move(services)).build();
    engine.endBatch();
    return panel;
}

} // namespace lf

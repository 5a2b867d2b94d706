/*
 * Renders small hand-built scenes and widgets to a PNG through saveScreenshot, reads the file back
 * and checks single pixels or counts of pixels. Objects are first created in the engine, the shot
 * is then taken, and the picture is opened from the same path, so building has to come before
 * saving. Canvas y runs up from the bottom while pixel rows run down, so in the 540 by 960 frame a
 * canvas height y lies at row 960 - y. Most expected positions follow from the sizes given to the
 * builder methods, and moving an object there means moving the probes too.
 */
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "app/window/Screenshot.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderable.hpp"
#include "engine/render/SceneDrawList.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

// These colours lie far enough apart that looksLike, with its small tolerance, cannot take one for
// another.
constexpr Color kSky{0.2f, 0.4f, 0.8f};
constexpr Color kLane{0.85f, 0.35f, 0.2f};
constexpr Color kPanel{0.1f, 0.1f, 0.15f};
constexpr Color kButton{0.2f, 0.8f, 0.3f};
constexpr Color kStrip{0.9f, 0.8f, 0.1f};
constexpr Color kBackdrop{0.05f, 0.3f, 0.3f};

// A loaded PNG read back pixel by pixel.
class Picture {
public:
    // A file that cannot be read leaves surface_ null. Tests assert loaded() before they use the
    // size or the pixels, since those methods follow the pointer unchecked.
    explicit Picture(const std::filesystem::path& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            // Fixed to 32 bits per pixel because at() picks the channels out by shifting.
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    // The destructor frees the surface, so a copy would free it twice. Returning a Picture from
    // shoot() still works, because the temporary is built directly in the caller's variable.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    SDL_Color at(int x, int y) const {
        // The pitch is the row length in bytes and may include padding, so the row is found in
        // bytes before the pointer is read as pixels.
        auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
        return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), 255};
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// Compares channel by channel, so that one channel that is far off fails even when the others
// match. For kLane the red is 0.85 * 255 = 216.75, rounded to 217, and 214 to 220 passes with the
// default tolerance of 3.
testing::AssertionResult looksLike(SDL_Color actual, Color expected, int tolerance = 3) {
    auto channel = [](float v) { return static_cast<int>(std::lround(clamp01(v) * 255)); };
    int dr = std::abs(actual.r - channel(expected.r));
    int dg = std::abs(actual.g - channel(expected.g));
    int db = std::abs(actual.b - channel(expected.b));
    if (dr <= tolerance && dg <= tolerance && db <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ") is not ("
           << channel(expected.r) << ", " << channel(expected.g) << ", " << channel(expected.b) << ")";
}

// Adds up the channel distances, for telling text or texture from its ground. White against kPanel
// (26, 26, 38) gives 229 + 229 + 217 = 675.
int difference(SDL_Color a, Color b) {
    auto channel = [](float v) { return static_cast<int>(std::lround(clamp01(v) * 255)); };
    return std::abs(a.r - channel(b.r)) + std::abs(a.g - channel(b.g)) + std::abs(a.b - channel(b.b));
}

// A camera behind and above a lane with a few shapes on it, and an interface strip at the bottom:
// a dark panel with a label and a green button.
class ScreenshotTest : public test::EngineFixture {
protected:
    // One path serves the whole test, and a second shot replaces the first.
    ScreenshotTest() { png = dataDir / "shot.png"; }

    void buildScene() {
        GameObject& cameraObject = engine->createObject("Main Camera");
        // The camera stands 8 units before the origin and 6 above it, pitched by 30 degrees, which
        // leaves sky along the top of the frame and the lane in the middle.
        cameraObject.transform().setPosition({0, 6, -8});
        cameraObject.transform().setRotation(Quat::fromEuler({30, 0, 0}));
        cameraObject.addComponent<Camera>().background = kSky;

        // The lane is 40 long and centred at z 10, so it runs under the shapes, which stand
        // between z 6 and z 16.
        renderable("Lane", RenderShape::Sprite, {0, 0, 10}, {4, 1, 40}, kLane);
        renderable("Enemy", RenderShape::Box, {1, 0.5f, 16}, {1, 1, 1}, {0.6f, 0.2f, 0.7f}).label = "12";
        renderable("Hero", RenderShape::Sphere, {-1, 0.5f, 12}, {1, 1, 1}, {0.9f, 0.9f, 0.2f});
        renderable("Ally", RenderShape::Capsule, {1.2f, 1, 6}, {0.8f, 2, 0.8f}, {0.3f, 0.6f, 0.9f});
    }

    // Builds the canvas that most tests probe. Positions are measured from the middle of the
    // bottom edge to the centre of the element.
    void buildInterface() {
        GameObject& canvas = engine->createObject("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>().stretch();

        // Covers canvas x 20..520 and y 190..270, which is pixel rows 690 to 770.
        Image& panel = image(canvas.transform(), "Panel", {0, 230}, {500, 80}, kPanel, 0);
        label = &text(panel.transform(), "Title", "Lanternfall 1,234", {0, 0}, {480, 70}, 40);
        // Far too long for its rectangle: it must shrink rather than spill onto the panel's sides.
        text(canvas.transform(), "Long", "A very long caption that cannot fit at this size", {0, 330},
             {200, 60}, 40);

        // Covers canvas x 150..390 and y 55..145, so rows 815 to 905. The probe at (160, 860) sits
        // ten pixels inside its left edge, clear of the caption.
        Image& face = image(canvas.transform(), "PlayButton", {0, 100}, {240, 90}, kButton, 18);
        button = &face.gameObject().addComponent<Button>();
        // Links the button to the image whose colour shows its pressed state.
        button->targetGraphic = &face;
        text(face.transform(), "Caption", "PLAY", {0, 0}, {240, 90}, 38).bold = true;
    }

    // Returns the component so that a caller can set what the parameters leave out, such as the
    // enemy's label.
    Renderable& renderable(const char* name, RenderShape shape, Vec3 position, Vec3 size, Color color) {
        auto& r = engine->createObject(name).addComponent<Renderable>();
        r.transform().setPosition(position);
        r.shape = shape;
        r.size = size;
        r.color = color;
        return r;
    }

    Image& image(Transform& parent, const char* name, Vec2 position, Vec2 size, Color color, float radius) {
        GameObject& o = engine->createObject(name, &parent);
        // Anchored to the middle of the parent's bottom edge. Callers that want another layout
        // call stretch() on the rectangle afterwards, which replaces this placement.
        o.addComponent<RectTransform>().place({0.5f, 0}, position, size);
        auto& i = o.addComponent<Image>();
        i.color = color;
        i.cornerRadius = radius;
        return i;
    }

    Text& text(Transform& parent, const char* name, const std::string& content, Vec2 position, Vec2 size,
               float fontSize) {
        GameObject& o = engine->createObject(name, &parent);
        auto& rt = o.addComponent<RectTransform>();
        // Text directly on the canvas is measured from the bottom middle, like the images, while
        // text inside a panel or button is measured from its parent's centre. That is why the
        // label and the caption can both use position {0, 0}.
        bool nested = parent.gameObject().getComponent<Canvas>() == nullptr;
        rt.place(nested ? Vec2{0.5f, 0.5f} : Vec2{0.5f, 0}, position, size);
        auto& t = o.addComponent<Text>();
        t.text = content;
        t.fontSize = fontSize;
        return t;
    }

    std::filesystem::path png;
    // The engine's objects own both components; these pointers are null until buildInterface has
    // run.
    Text* label = nullptr;
    Button* button = nullptr;
};

TEST_F(ScreenshotTest, SceneAndInterfaceShowWhereTheyShould) {
    buildScene();
    buildInterface();
    engine->frameHeadless();
    ASSERT_TRUE(saveScreenshot(*engine, png));
    // The picture passes through a temporary name, and a successful save must not leave that file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(png.string() + ".tmp"));
    Picture shot(png);
    ASSERT_TRUE(shot.loaded()) << IMG_GetError();
    ASSERT_EQ(shot.width(), 540);
    ASSERT_EQ(shot.height(), 960);

    EXPECT_TRUE(looksLike(shot.at(270, 20), kSky)) << "sky above the far end of the lane";
    EXPECT_TRUE(looksLike(shot.at(20, 300), kSky));
    EXPECT_TRUE(looksLike(shot.at(270, 560), kLane)) << "lane below the shapes, above the interface";
    EXPECT_TRUE(looksLike(shot.at(160, 860), kButton)) << "inside the button, left of its caption";
    EXPECT_TRUE(looksLike(shot.at(22, 730), kPanel)) << "panel edge, clear of its text";

    // The panel's label: many pixels stand out from the panel, all of them inside the label's rectangle.
    int textPixels = 0;
    // The label is 480 by 70 around canvas (270, 230), which gives columns 30 to 510 and rows 695
    // to 765.
    for (int y = 695; y < 765; ++y) {
        for (int x = 30; x < 510; ++x) {
            // A summed distance above 120 skips the faint edge pixels of the glyphs and counts the
            // clearly lit ones.
            textPixels += difference(shot.at(x, y), kPanel) > 120 ? 1 : 0;
        }
    }
    EXPECT_GT(textPixels, 300);

    // The long caption spans canvas x 170..370 at y 300..360 (pixels 600..660): shrunk to fit, nothing
    // of it reaches past its sides.
    int inside = 0, outside = 0;
    for (int y = 600; y < 660; ++y) {
        // Looks 70 pixels past the caption on both sides, where text that had kept its size would
        // show up.
        for (int x = 100; x < 440; ++x) {
            // All three channels must be bright: the lane behind has a red of 217 but a green of
            // just 89, so it does not count as text.
            bool white = shot.at(x, y).r > 200 && shot.at(x, y).g > 200 && shot.at(x, y).b > 200;
            (x >= 170 && x < 370 ? inside : outside) += white ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

TEST_F(ScreenshotTest, ButtonTintShowsItsPressedState) {
    buildScene();
    buildInterface();
    // Set directly, without any pointer input, so the test covers the drawing of the state and not
    // how a press is detected.
    button->pressed = true;
    ASSERT_TRUE(saveScreenshot(*engine, png));
    Picture shot(png);
    ASSERT_TRUE(shot.loaded());
    Color tint = button->pressedTint;
    // The tint multiplies the image's own colour channel by channel.
    EXPECT_TRUE(looksLike(shot.at(160, 860), {kButton.r * tint.r, kButton.g * tint.g, kButton.b * tint.b}));
}

TEST_F(ScreenshotTest, WithoutACameraTheCanvasDrawsOverTheBackground) {
    buildInterface();
    ASSERT_TRUE(saveScreenshot(*engine, png));
    Picture shot(png);
    ASSERT_TRUE(shot.loaded());
    // Both probes show sky or lane when a scene is built. With no camera they must show the
    // fallback colour, while the interface is drawn as usual.
    EXPECT_TRUE(looksLike(shot.at(270, 20), SceneDrawList::kNoCameraBackground));
    EXPECT_TRUE(looksLike(shot.at(270, 560), SceneDrawList::kNoCameraBackground));
    EXPECT_TRUE(looksLike(shot.at(160, 860), kButton));
}

TEST_F(ScreenshotTest, OtherShapesCarryTheSceneryAndEdgeBackgroundsIntoTheBands) {
    buildScene();
    buildInterface();
    // A strip laid along the canvas's bottom edge, like the banner, and a backdrop that stops a
    // little short of the top edge, like a page under the top bar.
    GameObject& canvas = *engine->findObject("Canvas");
    // The stretch() that follows overrides the position and size given here. Its insets of 0 at
    // the bottom and 920 at the top leave a band 960 - 920 = 40 high on the bottom edge.
    image(canvas.transform(), "Strip", {0, 0}, {540, 40}, kStrip, 0)
        .gameObject()
        .getComponent<RectTransform>()
        ->stretch(0, 0, 0, 920);
    // Insets of 700 from the bottom and 20 from the top give canvas y 700..940, or rows 20 to 260
    // of the portrait frame.
    image(canvas.transform(), "Backdrop", {0, 0}, {540, 40}, kBackdrop, 0)
        .gameObject()
        .getComponent<RectTransform>()
        ->stretch(0, 700, 0, 20);

    // The frame keeps its 540 by 960 size in these outputs and is centred in them, so the spare
    // space is split into two equal bands.
    struct Case {
        int width, height;
        int contentLeft, contentTop; // where the portrait frame starts
    };
    // A wide output has (1080 - 540) / 2 = 270 columns on either side; a tall one has (1400 - 960)
    // / 2 = 220 rows above and below.
    for (Case c : {Case{1080, 960, 270, 0}, Case{540, 1400, 0, 220}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ASSERT_TRUE(saveScreenshot(*engine, png, c.width, c.height));
        Picture shot(png);
        ASSERT_TRUE(shot.loaded());
        ASSERT_EQ(shot.width(), c.width);
        // The sky goes on past the frame; no black bars anywhere.
        EXPECT_TRUE(looksLike(shot.at(5, 5), kSky));
        EXPECT_TRUE(looksLike(shot.at(c.width - 5, 5), kSky));
        // The strip on the bottom edge reaches the output's bottom corners.
        EXPECT_TRUE(looksLike(shot.at(5, c.height - 3), kStrip));
        // In the tall case the frame ends at row 220 + 960 = 1180, so row 1397 is well inside the
        // lower band.
        EXPECT_TRUE(looksLike(shot.at(c.width - 5, c.height - 3), kStrip));
        // Off the edges nothing moves: the backdrop ends where it ends, the button stays put.
        EXPECT_TRUE(looksLike(shot.at(c.width / 2, c.contentTop + 10), kSky));
        // Adding the frame's origin to the usual button probe gives (430, 860) in the wide output
        // and (160, 1080) in the tall one.
        EXPECT_TRUE(looksLike(shot.at(c.contentLeft + 160, c.contentTop + 860), kButton));
    }
}

TEST_F(ScreenshotTest, UnwritablePathFailsWithoutLeavingFiles) {
    buildInterface();
    // The parent folder is not created by the test, and saving is expected to fail rather than
    // create it.
    auto missing = dataDir / "no-such-folder" / "shot.png";
    EXPECT_FALSE(saveScreenshot(*engine, missing));
    EXPECT_FALSE(std::filesystem::exists(missing));
    // A width of zero is refused even though the path itself can be written.
    EXPECT_FALSE(saveScreenshot(*engine, png, 0, 960));
}

// One widget at a time on an otherwise empty canvas (no camera: the background shows elsewhere).
class WidgetLookTest : public ScreenshotTest {
protected:
    // Runs after the base constructors, so the engine already exists and the test can add its
    // widget at once.
    WidgetLookTest() {
        GameObject& canvas = engine->createObject("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>().stretch();
        root = &canvas.transform();
    }

    // Unlike image(), this anchors to the parent's centre. On the canvas, position {0, 0} is pixel
    // (270, 480), and a positive y moves the node up.
    GameObject& node(Transform& parent, const char* name, Vec2 position, Vec2 size) {
        GameObject& o = engine->createObject(name, &parent);
        o.addComponent<RectTransform>().place({0.5f, 0.5f}, position, size);
        return o;
    }

    Picture shoot() {
        // EXPECT is used because ASSERT cannot appear in a function that returns a value. Callers
        // assert loaded() on the result.
        EXPECT_TRUE(saveScreenshot(*engine, png));
        return Picture(png);
    }

    Transform* root = nullptr;
};

TEST_F(WidgetLookTest, ScrolledRawImageRepeatsItsTextureWithoutSeams) {
    // Centred on the canvas: pixels 20..520 across, 380..580 down; repeats end at fractional pixels.
    auto& raw = node(*root, "Backdrop", {0, 0}, {500, 200}).addComponent<RawImage>();
    raw.texture = "checker";
    raw.color = {0.2f, 1, 0.2f};
    // Spans 2.4 repeats across and 1.9 up. One repeat is 500 / 2.4 = 208.3 pixels wide, so the
    // first vertical seam falls near pixel 165.8, between whole pixels, where a rounding gap would
    // show.
    raw.uvRect = {{0.3f, 0.2f}, {2.7f, 2.1f}};
    Picture shot = shoot();
    ASSERT_TRUE(shot.loaded());
    int background = 0, light = 0, dark = 0;
    // One pixel is left out along the borders, where the image may blend with the background.
    for (int y = 381; y < 579; ++y) {
        for (int x = 21; x < 519; ++x) {
            SDL_Color c = shot.at(x, y);
            background += difference(c, SceneDrawList::kNoCameraBackground) <= 24 ? 1 : 0;
            // The tint keeps green at full strength, so that channel alone separates the light
            // squares from the dark ones.
            light += c.g > 200 ? 1 : 0;
            dark += c.g < 60 ? 1 : 0;
        }
    }
    EXPECT_EQ(background, 0) << "no gap between the repeats";
    EXPECT_GT(light, 1000);
    EXPECT_GT(dark, 1000);
}

TEST_F(WidgetLookTest, OpenDropdownListsItsOptionsBelowIt) {
    GameObject& box = node(*root, "Language", {0, 200}, {240, 50});
    // The box is centred at canvas y 480 + 200 = 680 and is 50 high, so its lower edge is at 655.
    // Three options of the same height end at 655 - 150 = 505.
    box.addComponent<Image>().color = Color::white();
    auto& dropdown = box.addComponent<Dropdown>();
    dropdown.options = {"English", "Deutsch", "Espanol"};
    // The list would reach from canvas y 655 down to 505: pixels 305..455.
    Picture closed = shoot();
    ASSERT_TRUE(closed.loaded());
    // This pixel lies within the third option's row, which shows that a closed list draws nothing
    // there.
    EXPECT_TRUE(looksLike(closed.at(200, 440), SceneDrawList::kNoCameraBackground));

    dropdown.expanded = true;
    Picture open = shoot();
    ASSERT_TRUE(open.loaded());
    for (int row = 0; row < 3; ++row) {
        // The vertical middle of a row: 330, 380 and 430. Column 155 is five pixels inside the
        // box's left edge.
        int y = 305 + 50 * row + 25;
        EXPECT_FALSE(looksLike(open.at(155, y), SceneDrawList::kNoCameraBackground, 8)) << "row " << row;
    }
    // No choice is set, so the first row is the chosen one and the second serves for comparison.
    SDL_Color selected = open.at(155, 330);
    SDL_Color other = open.at(155, 380);
    EXPECT_NE(selected.r + selected.g + selected.b, other.r + other.g + other.b)
        << "the chosen option stands out";
    // Fifteen pixels below the end of the list at row 455.
    EXPECT_TRUE(looksLike(open.at(200, 470), SceneDrawList::kNoCameraBackground))
        << "nothing past the last option";
}

TEST_F(WidgetLookTest, FocusedInputShowsABlinkingCaret) {
    GameObject& fieldObject = node(*root, "Name", {0, 0}, {300, 60});
    fieldObject.addComponent<Image>().color = Color::white();
    // The text node is 280 wide around column 270, so left-aligned text starts at column 130.
    auto& text = node(fieldObject.transform(), "Text", {0, 0}, {280, 60}).addComponent<Text>();
    text.color = Color::black();
    text.align = TextAlign::Left;
    auto& field = fieldObject.addComponent<InputField>();
    field.textComponent = &text;
    field.focus();
    // An empty left-aligned field puts the caret at the start of its text: pixels x 130..135, y 480.
    auto caretPixels = [&](const Picture& shot) {
        int n = 0;
        for (int x = 128; x < 138; ++x) {
            // Black on a white field: a red value under 100 is taken as part of the caret. The
            // scan starts two pixels before the text to allow for rounding.
            n += shot.at(x, 480).r < 100 ? 1 : 0;
        }
        return n;
    };
    // The clock is set by hand, so the blink phase does not depend on how long the test takes. The
    // caret shows at 10.2 and is hidden half a second later.
    engine->time().unscaledTime = 10.2;
    Picture on = shoot();
    ASSERT_TRUE(on.loaded());
    EXPECT_GT(caretPixels(on), 0);

    engine->time().unscaledTime = 10.7;
    Picture off = shoot();
    ASSERT_TRUE(off.loaded());
    EXPECT_EQ(caretPixels(off), 0);

    field.submit();
    // The same fraction of a second as 10.2, when the caret was visible, so its absence comes from
    // the lost focus and not from the blink.
    engine->time().unscaledTime = 11.2;
    Picture unfocused = shoot();
    ASSERT_TRUE(unfocused.loaded());
    EXPECT_EQ(caretPixels(unfocused), 0);
}

} // namespace
} // namespace lf

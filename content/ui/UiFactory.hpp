#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.hpp"

namespace lf {

class Engine;
class GameObject;
class Transform;
class Image;
class Text;
class Button;
class Dropdown;
class InputField;

// Builds the scene's interface elements with a consistent look, so scene code reads as layout.
class UiFactory {
public:
    enum class Captions { Fixed, Translated };

    // With Translated captions, every button caption that holds a word follows the language.
    explicit UiFactory(Engine& engine, Captions captions = Captions::Fixed)
        : engine_(engine), captions_(captions) {}

    GameObject& canvas(const std::string& name, int sortOrder);
    // A filled rectangle centred on its anchor point.
    Image& panel(Transform& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                 Color color, float cornerRadius = 12);
    // Marks an image as decoration: presses go through it to what lies below.
    static Image& passive(Image& image);
    // One of the renderer's icons ("icon:coin"...), square, catching no presses.
    Image& icon(Transform& parent, const std::string& name, const std::string& sprite, Vec2 anchor,
                Vec2 position, float size);
    // A panel stretched over its parent.
    Image& fullPanel(Transform& parent, const std::string& name, Color color);
    Text& text(Transform& parent, const std::string& name, const std::string& content, Vec2 anchor,
               Vec2 position, Vec2 size, float fontSize, Color color = Color::white());
    // A text that follows the language: its content is the key of its translation.
    Text& label(Transform& parent, const std::string& name, const std::string& key, Vec2 anchor,
                Vec2 position, Vec2 size, float fontSize, Color color = Color::white());
    // A rounded button with a caption; menu buttons also click audibly.
    Button& button(Transform& parent, const std::string& name, const std::string& caption, Vec2 anchor,
                   Vec2 position, Vec2 size, Color color, std::function<void()> onClick,
                   bool clickSound = true);

    // A white one-line text input with dark text and a grey hint shown while it is empty.
    InputField& inputField(Transform& parent, const std::string& name, const std::string& hint, Vec2 anchor,
                           Vec2 position, Vec2 size);
    // A closed drop-down list showing its chosen option.
    Dropdown& dropdown(Transform& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size);

private:
    Engine& engine_;
    Captions captions_;
};

} // namespace lf

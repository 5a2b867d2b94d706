#pragma once

#include <string>

#include "kit/core/BaseManager.hpp"

namespace lf {

class Text;

// A self-translating label: takes its key from its text component's text when created, shows the
// key's text in the current language and follows every language change. Needs the localisation
// service to exist before it is created.
class I18nElement : public BaseManager {
public:
    // The text component drives the element; this engine has one kind, so it is never rich text.
    bool usingRichText = false;

    const std::string& key() const { return _key; }
    // Writes the key's text in the current language into the label.
    void UpdateText();

protected:
    void onCreate() override;
    void OnDestroyNotQuitting() override;

private:
    std::string _key;
    Text* _text = nullptr;
};

} // namespace lf

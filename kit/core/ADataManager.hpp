#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lf {

class PrefsStore;

// The kit's view of the preference store: every name is stored under prefix + name + version, so
// "LANGUAGE" lives in "LANGUAGE1". Booleans are the integers 1 and 0; any other number reads false.
class ADataManager {
public:
    static constexpr int _version = 1;
    static constexpr std::string_view _prefix = "";

    explicit ADataManager(PrefsStore& store) : store_(store) {}

    static std::string StoredKey(std::string_view name);

    bool HasKey(std::string_view name) const;
    void DeleteKey(std::string_view name);
    int32_t GetInt(std::string_view name, int32_t def = 0) const;
    void SetInt(std::string_view name, int32_t value);
    float GetFloat(std::string_view name, float def = 0) const;
    void SetFloat(std::string_view name, float value);
    std::string GetString(std::string_view name, const std::string& def = {}) const;
    void SetString(std::string_view name, std::string value);
    bool GetBool(std::string_view name, bool def = false) const;
    void SetBool(std::string_view name, bool value);
    // Writes the store to disk now.
    void ForceSave();
    // Erases the whole store, the game's keys too, and only when force is true.
    void DeleteAll(bool force);

private:
    PrefsStore& store_;
};

} // namespace lf

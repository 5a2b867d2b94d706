#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace lf {

class DataFolder;
class Log;

// The player's preferences (volume, options, small progress flags) as typed key-value pairs, kept in
// memory and written to "prefs.json" in the data folder. Call load() once at start-up; changes reach
// the disk on flush(), or by themselves through tick() a little after they are made, so a crash
// loses at most the last few seconds. The folder and log must outlive the store.
class PrefsStore {
public:
    static constexpr double kAutoFlushSeconds = 2.0;
    static constexpr std::string_view kFileName = "prefs.json";
    static constexpr std::string_view kDamagedFileName = "prefs.json.damaged";
    // What load() reads back (DataFolder::kMaxFileBytes); a change that could make the file larger
    // is refused and said.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    PrefsStore(DataFolder& folder, Log& log) : folder_(folder), log_(log) {}

    using Value = std::variant<int32_t, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    // Replaces what is in memory with the file. A missing file gives an empty store; a damaged one
    // is set aside as prefs.json.damaged and said on the standard error, and the store takes the
    // previous generation (prefs.json.bak) or, without one, starts empty. Never throws.
    void load();
    // The last load found the file damaged (whether or not the previous generation was restored).
    bool damagedAtLoad() const { return damagedAtLoad_; }
    // Reads the file's text into out; false (and out empty) when it is not a file this store wrote.
    static bool parse(std::string_view text, Values& out);

    bool hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
    // Each getter returns def when the key is absent or holds another type.
    int32_t getInt(std::string_view key, int32_t def = 0) const;
    float getFloat(std::string_view key, float def = 0) const;
    std::string getString(std::string_view key, const std::string& def = {}) const;
    // A key holds one type at a time: setting another type replaces the value. A value that could
    // push the file past kMaxFileBytes is not set (said once per try).
    void setInt(std::string_view key, int32_t value) { set(key, value); }
    // Non-finite values cannot be stored; they are logged and ignored.
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string value) { set(key, std::move(value)); }
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes the file if anything changed since the last write; false only when writing failed
    // (the changes stay in memory and are tried again later).
    bool flush();
    // Call every frame with the unscaled clock. A change is noticed at the next tick and written
    // once kAutoFlushSeconds have passed since then.
    void tick(double unscaledNowSeconds);

    bool dirty() const { return dirty_; }
    // Successful file writes since construction.
    int writeCount() const { return writeCount_; }

private:
    void set(std::string_view key, Value value);
    void markDirty();
    // Sets boundBytes_ from every value.
    void measure();

    DataFolder& folder_;
    Log& log_;
    Values values_;
    bool dirty_ = false;
    bool damagedAtLoad_ = false;
    std::optional<double> dirtySinceSeconds_;
    int writeCount_ = 0;
    // At least the size of the file flush() would write now.
    std::size_t boundBytes_ = 0;
};

} // namespace lf

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.hpp"

namespace lf {

class Log;

// One object of a designers' data file, read value by value against the range the game can play.
// A missing value gives the built-in one without a word; a value of the wrong kind gives the
// built-in one, and one outside its range is brought to the nearest bound; each such problem is one
// error line "file: entry: what; using VALUE", so the rest of the file still loads. A view: the
// document it reads must outlive it.
class DataEntry {
public:
    // The top object of a document read by DataFile (a null document reads as an empty object).
    DataEntry(const nlohmann::json& document, std::string file, Log& log);

    // A value as a message shows it: a long one is cut, so that one bad value stays one short line.
    static std::string excerpt(const nlohmann::json& value);

    const std::string& file() const { return file_; }
    // Where this object sits in the file, e.g. "stages[2].enemyLevels[0]"; empty for the top.
    const std::string& where() const { return where_; }
    const nlohmann::json& value() const { return *object_; }
    bool has(const char* key) const;
    const nlohmann::json* find(const char* key) const;
    // One error line naming the file and this entry.
    void report(const std::string& problem) const;

    float number(const char* key, float fallback, float min, float max) const;
    int32_t integer(const char* key, int32_t fallback, int32_t min, int32_t max) const;
    bool flag(const char* key, bool fallback) const;
    std::string text(const char* key, const std::string& fallback, size_t maxLength) const;
    // [r, g, b] or [r, g, b, a], each from 0 to 1.
    Color color(const char* key, Color fallback) const;
    // A list of at most maxCount numbers; elements are brought into range one by one.
    std::vector<float> numbers(const char* key, const std::vector<float>& fallback, float min, float max,
                               size_t maxCount) const;
    std::vector<int32_t> integers(const char* key, const std::vector<int32_t>& fallback, int32_t min,
                                  int32_t max, size_t maxCount) const;
    std::vector<std::string> texts(const char* key, const std::vector<std::string>& fallback,
                                   size_t maxLength, size_t maxCount) const;
    // The object at key; none (reported unless missing) when it is something else.
    std::optional<DataEntry> object(const char* key) const;
    // Reads other values (an object, e.g. defaults merged with this entry) as if they stood here.
    DataEntry withValues(const nlohmann::json& object) const { return {object, file_, where_, *log_}; }
    // The objects of the array at key, at most maxCount; an element that is not an object is
    // reported and read as an empty one, so entry i is always element i.
    std::vector<DataEntry> objects(const char* key, size_t maxCount) const;

private:
    DataEntry(const nlohmann::json& object, std::string file, std::string where, Log& log);
    std::string path(const std::string& key) const;
    // The numbers of the list at key, each brought into range; none when missing or not a list of
    // numbers (reported with the fallback's text).
    std::optional<std::vector<double>> numberList(const char* key, double min, double max, size_t maxCount,
                                                  bool whole, const std::string& fallback) const;
    std::optional<double> numberAt(const nlohmann::json& value, const std::string& name, double min,
                                   double max, bool whole) const;

    const nlohmann::json* object_;
    std::string file_;
    std::string where_;
    Log* log_;
};

} // namespace lf

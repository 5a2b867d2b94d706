/*
 * Turns each call on a short name into one on the preference store under the full key from
 * StoredKey(), keeping no values of its own. Booleans go through the integer calls.
 */
#include "kit/core/ADataManager.hpp"

#include "engine/storage/PrefsStore.hpp"

namespace lf {

// Every access by name builds its key here, so a change to the prefix or the version leaves the
// values saved before under keys that are no longer read.
std::string ADataManager::StoredKey(std::string_view name) {
    return std::string(_prefix) + std::string(name) + std::to_string(_version);
}

bool ADataManager::HasKey(std::string_view name) const {
    return store_.hasKey(StoredKey(name));
}

void ADataManager::DeleteKey(std::string_view name) {
    store_.deleteKey(StoredKey(name));
}

int32_t ADataManager::GetInt(std::string_view name, int32_t def) const {
    return store_.getInt(StoredKey(name), def);
}

void ADataManager::SetInt(std::string_view name, int32_t value) {
    store_.setInt(StoredKey(name), value);
}

float ADataManager::GetFloat(std::string_view name, float def) const {
    return store_.getFloat(StoredKey(name), def);
}

void ADataManager::SetFloat(std::string_view name, float value) {
    store_.setFloat(StoredKey(name), value);
}

std::string ADataManager::GetString(std::string_view name, const std::string& def) const {
    return store_.getString(StoredKey(name), def);
}

void ADataManager::SetString(std::string_view name, std::string value) {
    store_.setString(StoredKey(name), std::move(value));
}

bool ADataManager::GetBool(std::string_view name, bool def) const {
    // The default takes the same 1 or 0 form as a stored value, so a missing key gives back def
    // through the one comparison.
    return GetInt(name, def ? 1 : 0) == 1;
}

void ADataManager::SetBool(std::string_view name, bool value) {
    SetInt(name, value ? 1 : 0);
}

void ADataManager::ForceSave() {
    store_.flush();
}

void ADataManager::DeleteAll(bool force) {
    if (force) {
        store_.deleteAll();
    }
}

} // namespace lf

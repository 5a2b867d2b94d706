/*
 * Holds the loader's parts that need no template: filtered logging, unloading through the device,
 * and turning a text resource into a Sprite.
 */
#include "kit/i18n/AResourcesManager.hpp"

#include "engine/platform/Device.hpp"
#include "engine/platform/Log.hpp"
#include "kit/core/BKManager.hpp"

namespace lf {

void AResourcesManager::Log(Engine& engine, std::string_view message) {
    BKManager* root = BaseManager::bkManager();
    // Without a root or a configuration the message is dropped, so loading also works before the
    // kit exists.
    if (!root || !root->bkConfig || !hasFlag(root->bkConfig->activeLogs, BKLogCategories::TBResourceLoad)) {
        return;
    }
    engine.log().info("[Toolbelt - Ressource Loader] " + std::string(message));
}

void AResourcesManager::UnloadUnusedAssets(Engine& engine) {
    engine.device().unloadUnusedAssets();
}

std::optional<Sprite> AResourcesManager::toSprite(std::optional<TextAsset> text) {
    if (!text) {
        return std::nullopt;
    }
    auto sprite = Sprite::fromJson(text->text);
    return sprite;
}

} // namespace lf

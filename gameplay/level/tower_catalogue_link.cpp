#include "gameplay/level/tower_catalogue_link.h"

namespace {
std::shared_ptr<TowerCatalogueLink>& slot() {
    static std::shared_ptr<TowerCatalogueLink> link = std::make_shared<TowerCatalogueLink>();
    return link;
}
} // namespace

TowerCatalogueLink& TowerCatalogueLink::current() { return *slot(); }

std::shared_ptr<TowerCatalogueLink> TowerCatalogueLink::install(std::shared_ptr<TowerCatalogueLink> link) {
    std::shared_ptr<TowerCatalogueLink> previous = slot();
    slot() = link ? std::move(link) : std::make_shared<TowerCatalogueLink>();
    return previous;
}

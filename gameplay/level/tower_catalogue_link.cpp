/*
 * Holds one process-wide link in a static slot that is never null, so current() can dereference it
 * unchecked.
 */
#include "gameplay/level/tower_catalogue_link.h"

#include "gameplay/level/towers_catalogue_link.h"

namespace {
std::shared_ptr<TowerCatalogueLink>& slot() {
    static std::shared_ptr<TowerCatalogueLink> link = std::make_shared<TowersCatalogueLink>();
    return link;
}
} // namespace

TowerCatalogueLink& TowerCatalogueLink::current() { return *slot(); }

std::shared_ptr<TowerCatalogueLink> TowerCatalogueLink::install(std::shared_ptr<TowerCatalogueLink> link) {
    // Copied before the assignment, so the caller can later reinstall it.
    std::shared_ptr<TowerCatalogueLink> previous = slot();
    slot() = link ? std::move(link) : std::make_shared<TowersCatalogueLink>();
    return previous;
}

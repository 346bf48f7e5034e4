/*
 * Forwards questions about reading places to a store made by a separately loaded module. Without
 * the module the object still works as an empty store: searches find nothing, changes return false
 * and Settle does nothing.
 */
#include "library/PlaceStore.h"

#include "library/PlaceBackend.h"

#include "common/Modules.h"
#include "common/ViewerTexts.h"

namespace {

// The static makes the symbol lookup run once per process, on first use; a failed one is
// remembered too, so later stores do not try again.
PlaceBackendMaker Maker() {
    static const PlaceBackendMaker make =
        reinterpret_cast<PlaceBackendMaker>(LoadModuleSymbol("folvane_places", kPlacesSymbol));
    return make;
}

} // namespace

PlaceStore::PlaceStore(const QString& file, bool mayRepair) {
    if (const PlaceBackendMaker make = Maker())
        store_.reset(make(file, mayRepair));
    else if (mayRepair) // a look ahead leaves it to the store that keeps
        trouble_ = ViewerTexts::tr("Book places are not kept: the places module is missing.");
}

PlaceStore::~PlaceStore() = default;

bool PlaceStore::Usable() const {
    return store_ && store_->Usable();
}

QString PlaceStore::TakeTrouble() {
    // Without a store the exchange empties trouble_, so its message is handed out once.
    return store_ ? store_->TakeTrouble() : std::exchange(trouble_, QString());
}

std::optional<ReadingPlace> PlaceStore::Find(const QString& book) {
    return Usable() ? store_->Find(book) : std::nullopt;
}

std::optional<ReadingPlace> PlaceStore::FindWithin(const QString& folder) {
    return Usable() ? store_->FindWithin(folder) : std::nullopt;
}

bool PlaceStore::Keep(const ReadingPlace& place) {
    return Usable() && store_->Keep(place);
}

QList<ReadingPlace> PlaceStore::Recent(int count) {
    return Usable() ? store_->Recent(count) : QList<ReadingPlace>();
}

bool PlaceStore::Moved(const QString& from, const QString& to) {
    return Usable() && store_->Moved(from, to);
}

bool PlaceStore::Clear() {
    return Usable() && store_->Clear();
}

void PlaceStore::Settle() {
    if (store_) store_->Settle();
}

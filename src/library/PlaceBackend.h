#pragma once

#include "common/ReadingPlace.h"

#include <QList>
#include <QString>

#include <optional>

// What the places module gives the program: the store itself, behind the
// questions PlaceStore asks it (PlaceStore.h says what each does). The
// module links Qt SQL and loads its SQLite driver; a start that keeps no
// place maps neither. Module and program are built together, so the
// interface speaks C++.
class PlaceBackend {
public:
    virtual ~PlaceBackend() = default;
    virtual bool Usable() const = 0;
    virtual QString TakeTrouble() = 0;
    virtual std::optional<ReadingPlace> Find(const QString& book) = 0;
    virtual std::optional<ReadingPlace> FindWithin(const QString& folder) = 0;
    virtual bool Keep(const ReadingPlace& place) = 0;
    virtual QList<ReadingPlace> Recent(int count) = 0;
    virtual bool Moved(const QString& from, const QString& to) = 0;
    virtual bool Clear() = 0;
    virtual void Settle() = 0;
};

// The module's one symbol: a new store of file (see PlaceStore).
using PlaceBackendMaker = PlaceBackend* (*)(const QString& file, bool mayRepair);
inline constexpr char kPlacesSymbol[] = "folvane_places";

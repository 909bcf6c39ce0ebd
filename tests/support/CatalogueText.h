// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/db/SqlConnection.h"

#include <QString>

class TReceitaMain;

// Every field of every recipe and line of a catalogue, in order, one recipe a line of text, so that
// two catalogues compare as texts and a difference shows where it is.
QString CatalogueText(const TReceitaMain& aCatalogue);

// The catalogue the joined query of the whole book gives when its rows are taken one by one: a
// recipe from its first row, a line from the first row of its name, later rows of that name adding
// their quantity. What every way of loading must give.
QString JoinedCatalogueText(TSQLConnection& aConnection);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/RecipeFile.h"

#include <QString>
#include <QStringList>

// The photos of the recipes read from a file in aPasta: each image a data: URI or a path relative
// to that folder (never outside it), checked and scaled as the book keeps images. What cannot be
// read is left out with its reason in aDeixadas; addresses of the web are not fetched for a file.
void ResolveImagens(TRecipeFile& aArquivo, const QString& aPasta, QStringList& aDeixadas);
// The same for one recipe as it is read.
void ResolveImagensDaReceita(TRecipeRead& aLida, const QString& aPasta, QStringList& aDeixadas);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/uDBConfiguration.h"

#include <QDialog>
#include <QList>

#include <memory>

namespace Ui {
class TfrmFotosReceita;
}

// A recipe's photos, large, with their thumbnails in order (the first is the cover): photos added
// from files, removed, and the cover chosen. Every change is written to the book at once.
class TfrmFotosReceita : public QDialog {
  Q_OBJECT

public:
  explicit TfrmFotosReceita(QWidget* aParent = nullptr);
  ~TfrmFotosReceita() override;

  // Shows the photos of the recipe aReceita (its title aTitulo) modally; returns when it closes.
  void Execute(int aReceita, const QString& aTitulo);
  // Fills the dialog with the recipe's photos without showing it: what Execute does first.
  void Mostra(int aReceita, const QString& aTitulo);
  // Adds the image files as photos after the others, each checked and scaled as the book keeps it;
  // a file refused is told in an error box and the others go on. Gives how many were added.
  int AdicionaArquivos(const QStringList& aArquivos);

  // The longer side of the thumbnails and of the large view.
  static constexpr int kMiniatura = 96;
  static constexpr int kGrande = 640;

private:
  void btnAdicionarClick();
  void btnRemoverClick();
  void btnCapaClick();
  void btnFecharClick();
  void lstFotosChange();
  void Carrega(int aSelecionada);
  int Selecionada() const;  // the row, or -1

  std::unique_ptr<Ui::TfrmFotosReceita> oUi;
  int oReceita = 0;
  QList<TFotoReceita> oFotos;
};

extern TfrmFotosReceita* frmFotosReceita;
